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

// Archives are made in a temporary directory, by real archivers or byte by byte, and drivelist is
// run over each with its output compared as exact text. The tests on the shared tree also need the
// order of the members, read back from the finished archive or kept while writing it, because the
// expected names depend on it. The later tests write their expected lines out, and the refusals
// use a fixture of their own that starts without the tree.
class DrivesLibarchiveFormats : public ArchiveTree {
  protected:
    void SetUp() override {
        e2e::require_tools({"7z", "tar", "gcab", "mkfs.fat", "mcopy", "mmd", "mdir"});
        // A failure or skip inside require_tools does not leave SetUp by itself, so the tree is
        // written only after this check.
        if (!HasFailure() && !IsSkipped()) {
            write_tree();
        }
    }
};

TEST_F(DrivesLibarchiveFormats, SevenZipListsEachDirectoryAsMcopyNamesItsFiles) {
    const std::string archive = dir.path() + "/tree.7z";
    // Run inside the tree with ".", so that member names start at the tree's root and not at a
    // host directory.
    tool_in(tree(), {"7z", "a", "-bso0", "-bsp0", archive, "."});
    expect_directories_as_mcopy_names(archive, archive_order("7z", archive));
}

TEST_F(DrivesLibarchiveFormats, TarOfEachCompressionListsEachDirectory) {
    // The option becomes part of the file name, as in tree-czf.tar, so each compression has its
    // own archive, while the .tar ending does not tell which one it is.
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
        // A stride of 7 mixes the directories yet takes each file once, provided the number of
        // files is no multiple of 7: ten files come as 0, 7, 4, 1, 8, 5, 2, 9, 6, 3, but fourteen
        // would give only 0 and 7.
        const std::string& f = files[(i * 7) % files.size()];
        members.push_back({f, f.rfind("MANY/", 0) == 0 ? "" : "data"});
        order.push_back(f);
    }
    for (const int level : {0, 1, 2}) {
        const std::string archive = dir.path() + "/tree" + std::to_string(level) + ".lzh";
        // The stream is a temporary, closed at the end of this statement, so the archive is
        // complete before drivelist opens it.
        std::ofstream(archive, std::ios::binary) << lha::archive(members, level);
        expect_directories_as_mcopy_names(archive, order);
    }
}

TEST_F(DrivesLibarchiveFormats, LhaNamesAreTheCodePagesBytes) {
    // The first name is split after \x80 because B and C are hex digits, which the escape would
    // otherwise take in.
    const std::vector<lha::Member> members = {
        {"\x80"
         "BC.TXT",
         "data"},
        {"CAF\x90.TXT", "data"},
        {"D\x84R/IN.TXT", "data"},
    };
    for (const int level : {0, 1, 2}) {
        const std::string archive = dir.path() + "/names" + std::to_string(level) + ".lzh";
        std::ofstream(archive, std::ios::binary) << lha::archive(members, level);
        // Neither page may change the stored bytes, so one expected listing serves both.
        for (const char* page : {"437", "850"}) {
            const fat_tools::Outcome root = fat_tools::run_drivelist(
                "4\n", {{"DOS_DRIVE_D", archive}, {"DOS_CODEPAGE", page}}, dir.path());
            EXPECT_EQ(root.out, fat_tools::session({{"4", "\x80"
                                                          "BC      TXT\r\nCAF\x90     TXT\r\n"}}))
                << level << " " << page;
            EXPECT_EQ(root.err, "") << level << " " << page;
        }
        // The setting spells the directory in UTF-8 and lower case, while the member holds D, 84h,
        // R: the lookup has to bridge both.
        const fat_tools::Outcome inner = fat_tools::run_drivelist(
            "4\n", {{"DOS_DRIVE_D", archive}, {"DOS_CWD_D", "d\xC3\xA4r"}}, dir.path());
        EXPECT_EQ(inner.out, fat_tools::session({{"4", "IN       TXT\r\n"}})) << level;
    }
}

TEST_F(DrivesLibarchiveFormats, Utf8NamesAreTakenIntoTheCodePage) {
    // In one order however an archiver sorts them.
    const std::vector<std::string> names = {"1caf\xC3\xA9.txt", "2\xC3\x84rger.doc",
                                            "3na\xC3\xAFve long name.txt"};
    // The accented capitals are single bytes, 90h and 8Eh. The third name is too long for 8+3, so
    // its first six characters, with a plain I, are followed by ~1.
    const std::string lines = "1CAF\x90    TXT\r\n2\x8ERGER   DOC\r\n3NAIVE~1 TXT\r\n";
    for (const std::string& name : names) {
        dir.write_file("utf8/" + name, "data");
    }
    const std::vector<std::vector<std::string>> makers = {
        {"7z", "a", "-bso0", "-bsp0", dir.path() + "/u.7z"},
        {"tar", "cf", dir.path() + "/u.tar"},
        {"gcab", "-c", dir.path() + "/u.cab"},
        // A ZIP whose records carry the UTF-8 flag (Info-ZIP's zip sets it
        // on no name it takes from a Linux directory).
        {"7z", "a", "-bso0", "-bsp0", "-tzip", "-mcu=on", dir.path() + "/u.zip"},
    };
    for (std::vector<std::string> words : makers) {
        // The archive must be the last word of each maker, and is read here before the names are
        // appended behind it.
        const std::string archive = words.back();
        words.insert(words.end(), names.begin(), names.end());
        tool_in(dir.path() + "/utf8", words);
        const fat_tools::Outcome o =
            fat_tools::run_drivelist("4\n", {{"DOS_DRIVE_D", archive}}, dir.path());
        EXPECT_EQ(o.out, fat_tools::session({{"4", lines}})) << archive;
        EXPECT_EQ(o.err, "") << archive;
    }
}

// Each test writes its own small files; run lists one archive as drive D and leaves both output
// streams to be checked.
class DrivesLibarchiveRefusals : public ::testing::Test {
  protected:
    void SetUp() override { e2e::require_tools({"7z", "tar", "gcab", "gzip"}); }

    fat_tools::Outcome run(const std::string& archive) const {
        return fat_tools::run_drivelist("4\n", {{"DOS_DRIVE_D", archive}}, dir.path());
    }

    e2e::TempDir dir;
};

TEST_F(DrivesLibarchiveRefusals, RefusedArchivesGiveOneLine) {
    for (const char* name : {"A.TXT", "B.TXT", "C.TXT"}) {
        dir.write_file(std::string("flat/") + name, name);
    }
    const std::string flat = dir.path() + "/flat";
    // With -mhe=on the header is encrypted along with the data, so even the member names need the
    // password.
    tool_in(flat,
            {"7z", "a", "-bso0", "-bsp0", "-psecret", "-mhe=on", dir.path() + "/hidden.7z", "."});
    tool_in(flat, {"gcab", "-c", dir.path() + "/later.cab", "A.TXT", "B.TXT"});
    // Bytes 30 and 31 are the cabinet header's flags, low byte first. Bit 0 says that a previous
    // cabinet exists, which makes this whole cabinet pass for a later one of a set.
    fat_tools::write_bytes_at(dir.path() + "/later.cab", 30, std::string("\x01\x00", 2));
    tool_in(flat, {"gzip", "-k", "A.TXT"});
    std::string noise;
    // The fixed seed gives the same bytes on every run, and unsigned arithmetic wraps without
    // harm.
    for (uint32_t x = 3; noise.size() < 150000;) {
        x = x * 1103515245 + 12345;
        noise += static_cast<char>(x >> 16);
    }
    dir.write_file("flat/BIG.BIN", noise);
    // The volume length counts units of 1024 bytes, so 150000 bytes do not fit in the first 102400
    // and run on into part2.tar. The second -f names that volume in advance.
    tool_in(flat, {"tar", "-c", "-M", "-L", "100", "-f", dir.path() + "/part1.tar", "-f",
                   dir.path() + "/part2.tar", "BIG.BIN"});
    const struct {
        std::string file;
        std::string reason;
    } cases[] = {
        {"/hidden.7z", "the 7z archive's header is encrypted, which is not read"},
        {"/later.cab", "a later cabinet of a multi-cabinet set, which is not read"},
        {"/flat/A.TXT.gz", "the tar archive cannot be read: Unrecognized archive format"},
        {"/part2.tar", "a later part of a multi-volume tar archive, which is not read"},
    };
    for (const auto& c : cases) {
        const std::string path = dir.path() + c.file;
        const fat_tools::Outcome o = run(path);
        EXPECT_EQ(o.out, fat_tools::session({{"4", ""}})) << c.file;
        EXPECT_EQ(o.err, "drivelist: DOS_DRIVE_D=" + path + ": " + c.reason + "\n") << c.file;
    }
}

TEST_F(DrivesLibarchiveRefusals, ATarCutShortListsTheMembersBeforeTheCut) {
    for (const char* name : {"A.TXT", "B.TXT", "C.TXT"}) {
        dir.write_file(std::string("flat/") + name, name);
    }
    const std::string archive = dir.path() + "/cut.tar";
    tool_in(dir.path() + "/flat", {"tar", "cf", archive, "A.TXT", "B.TXT", "C.TXT"});
    // Each member is a 512-byte header and one 512-byte block of data.
    const std::string bytes = fat_tools::read_bytes(archive);
    for (const std::size_t members : {1, 2}) {
        // One member gives 1024 + 100 = 1124 bytes: A.TXT whole, then 100 bytes of B.TXT's header.
        // The full archive was read before the loop, since each turn overwrites the file.
        std::ofstream(archive, std::ios::binary | std::ios::trunc)
            << bytes.substr(0, members * 1024 + 100);
        const fat_tools::Outcome o = run(archive);
        EXPECT_EQ(o.out,
                  fat_tools::session({{"4", members == 1 ? "A        TXT\r\n"
                                                         : "A        TXT\r\nB        TXT\r\n"}}))
            << members;
        // Unlike the refusals above, a cut leaves standard error empty.
        EXPECT_EQ(o.err, "") << members;
    }
}

} // namespace
