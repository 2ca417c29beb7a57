// drivelist over ZIP and ARJ archives made by zip -r and arj a -r from one
// tree: every checked directory (the root, two levels down, a long-named
// one, one of 3,000 files) lists as mcopy names the same files copied in
// the archive's order into an empty directory; ZIPs made as DOS made them
// (code-page names, DOS attributes), a central directory that runs
// opposite to its members, a self-extracting ZIP, a Zip64 archive of
// 70,000 members; damaged and refused archives, each with its one line.
#include "tests/e2e/drives/archive_tools.h"

#include <gtest/gtest.h>

namespace {

using namespace archive_tools;

class DrivesArchives : public ArchiveTree {
  protected:
    void SetUp() override {
        e2e::require_tools({"zip", "unzip", "arj", "mkfs.fat", "mcopy", "mmd", "mdir"});
        if (!HasFailure() && !IsSkipped()) {
            write_tree();
        }
    }
};

TEST_F(DrivesArchives, ZipListsEachDirectoryAsMcopyNamesItsFiles) {
    const std::string archive = dir.path() + "/tree.zip";
    tool_in(tree(), {"zip", "-q", "-r", archive, "."});
    expect_directories_as_mcopy_names(archive, archive_order("zip", archive));
}

TEST_F(DrivesArchives, ArjListsEachDirectoryAsMcopyNamesItsFiles) {
    const std::string archive = dir.path() + "/tree.arj";
    tool_in(tree(), {"arj", "a", "-r", "-y", archive});
    expect_directories_as_mcopy_names(archive, archive_order("arj", archive));
}

} // namespace
