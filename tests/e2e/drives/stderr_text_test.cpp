// What a line on standard error shows of a value from outside given as
// text, as Windows hands every value and Linux a UTF-8 one: each byte of
// its UTF-8 that is not printable ASCII as "?", so that no control
// character, DEL or C1 control (such as U+009B, the CSI) reaches a terminal
// through it. (Bytes that are no UTF-8: posix/stderr_bytes_test.cpp.)
#include "tests/e2e/drives/shown_text.h"
#include "tests/e2e/fat_tools.h"

namespace {

using namespace fat_tools;
using namespace shown_text;

// U+0001 to last, in order, as UTF-8.
std::string characters_to(int last) {
    std::string bytes;
    for (int c = 0x01; c <= last; ++c) {
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else {
            bytes += static_cast<char>(0xC0 | c >> 6);
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return bytes;
}

TEST(StderrText, EveryCharacterOfASettingShowsAsPrintableAscii) {
    e2e::TempDir dir;
    dir.write_file("host/FILE.TXT");
    const std::string host = dir.path() + "/host";
    const std::string all = characters_to(0xFF);
    // For a current directory, no more than 260 bytes: U+0001 to U+00BF.
    const std::string path_text = characters_to(0xBF);
    // The first component of the path that the bytes spell: up to the
    // first separator, "/" (2Fh).
    const std::string first_component = all.substr(0, 0x2E);
    const struct {
        std::map<std::string, std::string> settings;
        std::string line;
    } cases[] = {
        {{{"DOS_DRIVE_B", "/no/" + all}},
         "drivelist: DOS_DRIVE_B=/no/" + shown(all) + ": No such file or directory\n"},
        {{{"DOS_DRIVE_B", "/no/" + c1_in_utf8() + "[31m"}},
         "drivelist: DOS_DRIVE_B=/no/" + std::string(64, '?') +
             "[31m: No such file or directory\n"},
        {{{"DOS_DRIVE_B", host}, {"DOS_CWD_B", path_text}},
         "drivelist: DOS_CWD_B=" + shown(path_text) + ": no directory " + shown(first_component) +
             " in \\\n"},
        {{{"DOS_DRIVE_B", host}, {"DOS_CWD_B", "\xC2\x9B[2J\\x"}},
         "drivelist: DOS_CWD_B=??[2J\\x: no directory ??[2J in \\\n"},
        // The code page's line shows the value's first 40 bytes.
        {{{"DOS_CODEPAGE", all}},
         "drivelist: DOS_CODEPAGE=" + shown(all.substr(0, 40)) +
             ": unknown code page, using 437\n"},
        {{{"DOS_CODEPAGE", c1_in_utf8()}},
         "drivelist: DOS_CODEPAGE=" + std::string(40, '?') + ": unknown code page, using 437\n"},
    };
    for (const auto& c : cases) {
        const Outcome run = run_drivelist("2\n", c.settings, host);
        EXPECT_EQ(run.out, session({{"2", ""}}));
        EXPECT_EQ(run.err, c.line);
        EXPECT_FALSE(holds_c1(run.err)) << run.err;
    }
}

} // namespace
