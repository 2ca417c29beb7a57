// DOS paths of current directories as their settings give them, and the
// one report a drive table makes for a setting that cannot be used.
#include "dos/host/drive_kinds/drive_chooser.h"
#include "dos/host/drives/dos_path.h"
#include "dos/host/drives/drive_table.h"
#include "tests/support/run_process.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace dos::host;

// One separator at the start and one at the end are accepted, but two in a row are an empty
// component. Case, "." and ".." are kept as written, since resolving them is left to
// walk_dos_path. On failure the component list is empty and the reason is set.
TEST(DosPath, ComponentsAsWrittenEitherSeparator) {
    using Parts = std::vector<std::string>;
    const std::string at_limit(longest_dos_path, 'A');
    const struct {
        std::string text;
        bool ok;
        Parts parts;
        const char* reason;
    } cases[] = {
        {"", true, {}, ""},
        {"\\", true, {}, ""},
        {"/", true, {}, ""},
        {"\\GAMES\\DOOM", true, {"GAMES", "DOOM"}, ""},
        {"games/doom/", true, {"games", "doom"}, ""},
        {"A\\..\\B/./C", true, {"A", "..", "B", ".", "C"}, ""},
        {at_limit, true, {at_limit}, ""},
        {at_limit + "A", false, {}, "longer than 260 characters"},
        {"A\\\\B", false, {}, "an empty path component"},
        {"//A", false, {}, "an empty path component"},
        {"A//", false, {}, "an empty path component"},
    };
    for (const auto& c : cases) {
        DosPath path;
        std::string reason;
        EXPECT_EQ(parse_dos_path(c.text, path, reason), c.ok) << c.text;
        EXPECT_EQ(path.components, c.parts) << c.text;
        EXPECT_EQ(reason, c.reason) << c.text;
    }
}

TEST(DosPath, TheWalkNeverGoesAboveTheRoot) {
    std::vector<std::string> where, steps;
    // The callbacks only record what the walk asks for. A step up from the root would call
    // pop_back() on an empty vector, so the walk must keep count of its depth itself.
    const PathSteps walk{
        [&](const std::string& name) {
            steps.push_back("down " + name);
            where.push_back(name);
            return name == "FILE" ? PathLookup::file : PathLookup::directory;
        },
        [&] {
            steps.push_back("up");
            where.pop_back();
        },
    };
    DosPath path;
    std::string reason;
    // At the root ".." causes no call: the first one is dropped, A is entered and left, the next
    // ".." is dropped again and "." does nothing, then B and C are entered and C is left.
    ASSERT_TRUE(parse_dos_path("..\\A\\..\\..\\.\\B\\C\\..", path, reason));
    EXPECT_TRUE(walk_dos_path(path, walk, reason));
    EXPECT_EQ(steps, (std::vector<std::string>{"down A", "up", "down B", "down C", "up"}));
    ASSERT_TRUE(parse_dos_path("B\\FILE\\X", path, reason));
    EXPECT_FALSE(walk_dos_path(path, walk, reason));
    EXPECT_EQ(reason, "FILE in \\B is not a directory");
}

std::map<std::string, std::string> settings;
std::vector<std::string> reported;

// The pointer leads into the map's own string, so the settings must not change while it is in use.
// A null result means the name is not set, which differs from an empty value.
const char* setting(const char* name) {
    const auto it = settings.find(name);
    return it == settings.end() ? nullptr : it->second.c_str();
}

void report(const std::string& line) {
    reported.push_back(line);
}

TEST(DriveSettings, AnUnusableSettingIsReportedOnceWhenItsDriveIsRead) {
    e2e::TempDir dir;
    dir.write_file("sub/IN.TXT");
    // A has a directory but a current directory that is not there, B a host path that does not
    // exist, D a current directory whose case differs from the host's "sub", and E a current
    // directory without a drive.
    settings = {
        {"DOS_DRIVE_A", dir.path()}, {"DOS_CWD_A", "nope"}, {"DOS_DRIVE_B", dir.path() + "/x"},
        {"DOS_DRIVE_D", dir.path()}, {"DOS_CWD_D", "SUB"},  {"DOS_CWD_E", "\\E\nF"}};
    reported.clear();
    const DriveTable table(setting, open_drive, report);
    EXPECT_TRUE(reported.empty()) << "nothing before a drive is read";
    DirectorySnapshot snapshot;
    // The second pass fails in the same way but must add no second line to the reports.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_FALSE(table.drive(1)->read_current_directory(snapshot));
        EXPECT_FALSE(table.drive(2)->read_current_directory(snapshot));
        EXPECT_FALSE(table.drive(5)->read_current_directory(snapshot));
    }
    // F has neither setting and so gives no drive at all, while E, with only DOS_CWD_E, gives one
    // whose reads fail.
    EXPECT_EQ(table.drive(6), nullptr);
    DirectorySnapshot sub;
    ASSERT_TRUE(table.drive(4)->read_current_directory(sub));
    ASSERT_EQ(sub.size(), 1u);
    EXPECT_EQ(std::string(sub[0].name, sub[0].name + 11), "IN      TXT");
    // The lines stand in the order in which the drives were first read. The line break inside E's
    // setting is shown as "?", which keeps each report on one line.
    EXPECT_EQ(reported, (std::vector<std::string>{
                            "DOS_CWD_A=nope: no directory nope in \\",
                            "DOS_DRIVE_B=" + dir.path() + "/x: No such file or directory",
                            "DOS_CWD_E=\\E?F: drive E has no DOS_DRIVE_E setting",
                        }));
}

} // namespace
