// drivelist over the archives it reads through libarchive, made from one
// tree by 7z a, tar (bare, gzip, bzip2, xz) and gcab -c, and LHA archives
// of header levels 0, 1 and 2 written by the tests: every checked
// directory lists as mcopy names the same files copied in the archive's
// order into an empty directory.
#include "tests/e2e/drives/archive_tools.h"
#include "tests/support/lha_writer.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace archive_tools;

class DrivesLibarchiveFormats : public ArchiveTree {
  protected:
    void SetUp() override {
        e2e::require_tools({"7z", "tar", "gcab", "mkfs.fat", "mcopy", "mmd", "mdir"});
        if (!HasFailure() && !IsSkipped()) {
            write_tree();
        }
    }
};

TEST_F(DrivesLibarchiveFormats, SevenZipListsEachDirectoryAsMcopyNamesItsFiles) {
    const std::string archive = dir.path() + "/tree.7z";
    tool_in(tree(), {"7z", "a", "-bso0", "-bsp0", archive, "."});
    expect_directories_as_mcopy_names(archive, archive_order("7z", archive));
}

TEST_F(DrivesLibarchiveFormats, TarOfEachCompressionListsEachDirectory) {
    for (const char* option : {"-cf", "-czf", "-cjf", "-cJf"}) {
        const std::string archive = dir.path() + "/tree" + option + ".tar";
        tool_in(tree(), {"tar", option, archive, "."});
        expect_directories_as_mcopy_names(archive, archive_order("tar", archive));
    }
}

TEST_F(DrivesLibarchiveFormats, CabListsEachDirectoryAsMcopyNamesItsFiles) {
    const std::string archive = dir.path() + "/tree.cab";
    std::vector<std::string> words = {"gcab", "-c", archive};
    const std::vector<std::string> files = tree_files();
    words.insert(words.end(), files.rbegin(), files.rend()); // not the tree's order
    tool_in(tree(), words);
    expect_directories_as_mcopy_names(archive, archive_order("cab", archive));
}

TEST_F(DrivesLibarchiveFormats, LhaOfEachHeaderLevelListsEachDirectory) {
    std::vector<lha::Member> members;
    std::vector<std::string> order;
    const std::vector<std::string> files = tree_files();
    for (std::size_t i = 0; i < files.size(); ++i) { // the files of each directory in turn
        const std::string& f = files[(i * 7) % files.size()];
        members.push_back({f, f.rfind("MANY/", 0) == 0 ? "" : "data"});
        order.push_back(f);
    }
    for (const int level : {0, 1, 2}) {
        const std::string archive = dir.path() + "/tree" + std::to_string(level) + ".lzh";
        std::ofstream(archive, std::ios::binary) << lha::archive(members, level);
        expect_directories_as_mcopy_names(archive, order);
    }
}

} // namespace
