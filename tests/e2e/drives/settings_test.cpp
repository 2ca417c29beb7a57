// Drive settings that are given but cannot be used: each gives one line on
// standard error, the first time its drive is searched, naming the setting,
// its value and the reason, and the same standard output as a drive that
// is not there.
#include "tests/e2e/fat_tools.h"

#include <sys/stat.h>

namespace {

using namespace fat_tools;

TEST(DriveSettings, EachUnusableSettingGivesItsLineOnceAndTheSameOutput) {
    e2e::require_tools({"mkfs.fat", "mcopy", "mmd", "sfdisk"});
    if (HasFailure() || IsSkipped()) {
        return;
    }
    e2e::TempDir dir;
    const std::string& d = dir.path();
    dir.write_file("five", "12345");
    dir.write_file("host/sub/IN_SUB.TXT");
    dir.write_file("host/FILE.TXT");
    dir.write_file("zeros.img", std::string(4096, '\0'));
    const std::string image = make_image(d, "good.img", {"1440", "-F", "12"});
    tool({"mcopy", "-i", image, d + "/five", "::ROOT.TXT"});
    tool({"mmd", "-i", image, "::A", "::A/B"});
    {
        const std::string whole = read_bytes(image, 0, 1440 * 1024);
        std::ofstream(d + "/cut.img", std::ios::binary) << whole.substr(0, whole.size() - 512);
    }
    make_sparse(d + "/linux.img", 4 * 1024 * 1024);
    tool({"sfdisk", "--no-reread", "--no-tell-kernel", "-q", d + "/linux.img"},
         "label: dos\nstart=2048, size=4096, type=83\n");
    std::string deep;
    for (int i = 0; i < 200; ++i) {
        deep += "\\A";
    }

    const struct {
        std::map<std::string, std::string> settings;
        std::string line; // after "drivelist: "
    } cases[] = {
        {{{"DOS_DRIVE_A", d + "/missing"}},
         "DOS_DRIVE_A=" + d + "/missing: No such file or directory"},
        {{{"DOS_DRIVE_A", "/dev/null"}},
         "DOS_DRIVE_A=/dev/null: neither a directory nor a disk image file"},
        {{{"DOS_DRIVE_A", d + "/five"}},
         "DOS_DRIVE_A=" + d + "/five: too short for a disk image: less than one 512-byte sector"},
        {{{"DOS_DRIVE_A", d + "/zeros.img"}},
         "DOS_DRIVE_A=" + d +
             "/zeros.img: not a disk image, CD image, container or archive that drivelist reads"},
        {{{"DOS_DRIVE_A", d + "/cut.img"}},
         "DOS_DRIVE_A=" + d +
             "/cut.img: truncated image: the FAT volume runs past the end of the file"},
        {{{"DOS_DRIVE_A", d + "/linux.img"}},
         "DOS_DRIVE_A=" + d + "/linux.img: no partition holds a FAT volume"},
        {{{"DOS_DRIVE_A", image}, {"DOS_CWD_A", "\\NOPE"}},
         "DOS_CWD_A=\\NOPE: no directory NOPE in \\"},
        {{{"DOS_DRIVE_A", image}, {"DOS_CWD_A", "a/b/c"}},
         "DOS_CWD_A=a/b/c: no directory c in \\a\\b"},
        {{{"DOS_DRIVE_A", image}, {"DOS_CWD_A", "root.txt"}},
         "DOS_CWD_A=root.txt: root.txt in \\ is not a directory"},
        {{{"DOS_DRIVE_A", image}, {"DOS_CWD_A", "A\\\\B"}},
         "DOS_CWD_A=A\\\\B: an empty path component"},
        {{{"DOS_DRIVE_A", image}, {"DOS_CWD_A", deep}},
         "DOS_CWD_A=" + deep + ": longer than 260 characters"},
        {{{"DOS_DRIVE_A", d + "/host"}, {"DOS_CWD_A", "sub\\..\\..\\nope"}},
         "DOS_CWD_A=sub\\..\\..\\nope: no directory nope in \\"},
        {{{"DOS_DRIVE_A", d + "/host"}, {"DOS_CWD_A", "FILE.TXT\\sub"}},
         "DOS_CWD_A=FILE.TXT\\sub: FILE.TXT in \\ is not a directory"},
        {{{"DOS_CWD_A", "\\GAMES"}}, "DOS_CWD_A=\\GAMES: drive A has no DOS_DRIVE_A setting"},
        {{{"DOS_DRIVE_A", image}, {"DOS_CWD_A", "\\A\x01\\B"}},
         "DOS_CWD_A=\\A?\\B: no directory A? in \\"},
    };
    // Listed twice, and drive C between: one line, and the output of no
    // drive A at all.
    const std::string typed = "1\n3\n1\n";
    const Outcome none = run_drivelist(typed, {}, d + "/host");
    ASSERT_EQ(none.out, session({{"1", ""}, {"3", "FILE     TXT\r\n"}, {"1", ""}}));
    ASSERT_EQ(none.err, "");
    for (const auto& c : cases) {
        const Outcome run = run_drivelist(typed, c.settings, d + "/host");
        EXPECT_EQ(run.out, none.out) << c.line;
        EXPECT_EQ(run.err, "drivelist: " + c.line + "\n");
    }
    // The same settings for a drive that is never searched say nothing.
    for (const auto& c : cases) {
        EXPECT_EQ(run_drivelist("3\n", c.settings, d + "/host").err, "") << c.line;
    }
}

} // namespace
