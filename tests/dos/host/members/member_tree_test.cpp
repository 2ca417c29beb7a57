// An archive's members as a tree: directories named by "name/" members and
// implied by paths, each directory's entries in the order the archive
// first names them, short names by the host rule (directories among the
// names, hidden names left out), and the walk of a current directory by
// names in any case or by short names.
#include "dos/host/members/member_tree.h"

#include "dos/host/codepage/codepage.h"
#include "tests/dos/host/members/archive_image.h"

#include <gtest/gtest.h>

namespace {

using namespace dos::host;
using Names = std::vector<std::string>;

// Adds the members in the order given, on which the numbering of short names depends: README
// before readme leaves README~1 to the second.
struct Tree {
    explicit Tree(const std::vector<std::pair<std::string, bool>>& members) : paths(members) {
        for (const auto& [path, directory] : paths) {
            Member m;
            m.path = path;
            m.directory = directory;
            list.add(m, {true, false});
        }
    }
    // The listing of cwd, or the fault's reason.
    Names at(const std::string& cwd) const {
        DosPath path;
        std::string why;
        // A gtest ASSERT returns without a value, which a function returning Names does not allow,
        // so a failed parse is only recorded and the walk goes on.
        EXPECT_TRUE(parse_dos_path(cwd, path, why));
        DirectorySnapshot snapshot;
        DriveFault fault;
        if (!read_member_directory(list, path, snapshot, fault)) {
            EXPECT_EQ(fault.setting, DriveFault::Setting::cwd);
            // A fault comes back as a one-entry list, so tests compare it like a listing; the
            // prefix keeps it apart from a file name.
            return {"fault: " + fault.reason};
        }
        return archive_test::names_of(snapshot);
    }
    std::vector<std::pair<std::string, bool>> paths;
    MemberList list{*find_code_page(437)};
};

TEST(MemberTree, DirectoriesComeFromEntriesAndFromPaths) {
    const Tree t({{"./top.txt", false},
                  {"a/b/c/deep.txt", false},
                  {"a/", true},
                  {"a/one.txt", false},
                  {"//a//./two.txt", false},
                  {"e/", true},
                  {"a/b/", true}});
    EXPECT_EQ(t.at(""), Names{"TOP.TXT"});
    EXPECT_EQ(t.at("a"), (Names{"ONE.TXT", "TWO.TXT"}));
    EXPECT_EQ(t.at("A\\B\\C"), Names{"DEEP.TXT"});
    EXPECT_EQ(t.at("e"), Names{});
    EXPECT_EQ(t.at("a/b/c/../.."), (Names{"ONE.TXT", "TWO.TXT"}));
}

TEST(MemberTree, NamesFollowTheHostRuleWithDirectoriesAmongThem) {
    // The directory longfilename/ is reached as LONGFI~1, without extension, so it does not take
    // LONGFI~1.TXT from the first file.
    const Tree t({{"longfilename/", true},
                  {"longfilename.txt", false},
                  {"longfilename2.txt", false},
                  {".hidden", false},
                  {"README", false},
                  {"readme", false},
                  {"Long Directory/inner.txt", false}});
    EXPECT_EQ(t.at(""), (Names{"LONGFI~1.TXT", "LONGFI~2.TXT", "README", "README~1"}));
    EXPECT_EQ(t.at("longdi~1"), Names{"INNER.TXT"});
    EXPECT_EQ(t.at("LONG DIRECTORY"), Names{"INNER.TXT"});
    EXPECT_EQ(t.at("LONGFI~1"), Names{});
}

TEST(MemberTree, TheWalkSaysWhichComponentIsNoDirectory) {
    // A missing component and one that is a file get different words, and the directory reached is
    // spelled as typed: games, not GAMES.
    const Tree t({{"GAMES/DOOM/DOOM.EXE", false}, {"README.TXT", false}});
    EXPECT_EQ(t.at("\\GAMES\\QUAKE"), Names{"fault: no directory QUAKE in \\GAMES"});
    EXPECT_EQ(t.at("README.TXT"), Names{"fault: README.TXT in \\ is not a directory"});
    EXPECT_EQ(t.at("games/doom/doom.exe"),
              Names{"fault: doom.exe in \\games\\doom is not a directory"});
}

TEST(MemberTree, CodePageBytesAndBackslashesAreTurnedIntoTheListsForm) {
    MemberList list(*find_code_page(437));
    Member m;
    // Byte 0x90 is É in code page 437, in UTF-8 C3 89. The lookup below asks for é, C3 A9, and
    // must still match.
    m.path = "CAF\x90\\IN.TXT";
    list.add(m, {false, true});
    ASSERT_EQ(list.members().size(), 1u);
    EXPECT_EQ(list.members()[0].path, "CAF\xC3\x89/IN.TXT");
    DosPath path;
    std::string why;
    ASSERT_TRUE(parse_dos_path("caf\xC3\xA9", path, why));
    DirectorySnapshot snapshot;
    DriveFault fault;
    ASSERT_TRUE(read_member_directory(list, path, snapshot, fault)) << fault.reason;
    EXPECT_EQ(archive_test::names_of(snapshot), Names{"IN.TXT"});
}

} // namespace
