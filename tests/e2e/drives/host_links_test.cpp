// A host directory drive is its root's tree: a current directory whose
// walk meets a symbolic link that leads out of the root is refused with
// one line on standard error and lists nothing, as a typed ".." never
// leaves the root; a link that leads to the root or below it is followed,
// whether it is named by its host name, its short name or in another case.
// A link to a file outside the root is still listed by its name.
#include "tests/e2e/fat_tools.h"
#include "tests/support/symbolic_link.h"

namespace {

using namespace fat_tools;

// A listing line: the 8+3 name, blank-padded, name and extension apart.
std::string line(const std::string& dotted) {
    const std::string bytes = e2e::padded(dotted);
    return bytes.substr(0, 8) + " " + bytes.substr(8) + "\r\n";
}

TEST(HostLinks, ALinkIsFollowedOnlyWithinTheRoot) {
    e2e::TempDir dir;
    const std::string root = dir.path() + "/root";
    dir.write_file("outside/SECRET.TXT");
    dir.write_file("root/GAMES/IN_GAMES.TXT");
    dir.write_file("root/OTHER/IN_OTHER.TXT");
    e2e::make_symlink(dir.path() + "/outside", root + "/OUT");
    e2e::make_symlink("..", root + "/UP");
    e2e::make_symlink(dir.path() + "/outside", root + "/longoutsidelink");
    e2e::make_symlink("../outside", root + "/Outer");
    e2e::make_symlink("../..", root + "/GAMES/BACKOUT");
    e2e::make_symlink(dir.path() + "/outside/SECRET.TXT", root + "/PASSWD");
    e2e::make_symlink("GAMES", root + "/INNER");
    e2e::make_symlink(root + "/GAMES", root + "/ABSIN");
    e2e::make_symlink("../OTHER", root + "/GAMES/SIDE");
    e2e::make_symlink("../root/OTHER", root + "/VIA");
    e2e::make_symlink(".", root + "/SELF");
    e2e::make_symlink("longdirectoryname", root + "/LINKTOLONG");
    dir.write_file("root/longdirectoryname/IN_LONG.TXT");
    e2e::make_symlink(dir.path() + "/root/longdirectoryname", root + "/longlinkinside");

    const std::string games = line("IN_GAMES.TXT");
    const std::string other = line("IN_OTHER.TXT");
    const struct {
        const char* cwd;
        std::string listing; // of each of the two listings
        std::string reason;  // of the one line on standard error, or none
    } cases[] = {
        {"OUT", "", "OUT in \\ leads out of the drive"},
        {"\\UP\\", "", "UP in \\ leads out of the drive"},
        {"GAMES\\..\\OUT", "", "OUT in \\ leads out of the drive"},
        {"LONGOU~1", "", "LONGOU~1 in \\ leads out of the drive"},
        {"outer", "", "outer in \\ leads out of the drive"},
        {"INNER\\BACKOUT", "", "BACKOUT in \\INNER leads out of the drive"},
        {"games/backout/..", "", "backout in \\games leads out of the drive"},
        {"PASSWD", "", "PASSWD in \\ is not a directory"},
        {"INNER", games, ""},
        {"ABSIN", games, ""},
        {"GAMES\\SIDE", other, ""},
        {"INNER\\SIDE\\..", games, ""},
        {"VIA", other, ""},
        {"SELF\\SELF\\GAMES", games, ""},
        {"LINKTOLONG", line("IN_LONG.TXT"), ""},
        {"LONGLI~1", line("IN_LONG.TXT"), ""},
    };
    for (const auto& c : cases) {
        const Outcome run =
            run_drivelist("3\n3\n", {{"DOS_DRIVE_C", root}, {"DOS_CWD_C", c.cwd}}, dir.path());
        EXPECT_EQ(run.out, session({{"3", c.listing}, {"3", c.listing}})) << c.cwd;
        EXPECT_EQ(run.err, c.reason.empty() ? ""
                                            : "drivelist: DOS_CWD_C=" + std::string(c.cwd) + ": " +
                                                  c.reason + "\n")
            << c.cwd;
    }
    // The root lists the link to a file outside it by its name, as it
    // lists any link to a regular file.
    const Outcome at_root = run_drivelist("3\n", {{"DOS_DRIVE_C", root}}, dir.path());
    EXPECT_EQ(at_root.out, session({{"3", line("PASSWD")}}));
    EXPECT_EQ(at_root.err, "");
}

} // namespace
