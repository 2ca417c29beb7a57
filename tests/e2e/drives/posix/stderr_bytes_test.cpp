// What a line on standard error shows of a value from outside: every byte
// that is not printable ASCII as "?", so that no control byte, DEL or byte
// from 80h (a C1 control alone, such as 9Bh, the 8-bit CSI, or one written
// in UTF-8) reaches a terminal through it. The values here are bytes that
// are no UTF-8, as only Linux hands a program; values of UTF-8 text, as
// both platforms hand them: ../stderr_text_test.cpp.
#include "tests/e2e/drives/shown_text.h"
#include "tests/e2e/fat_tools.h"

namespace {

using namespace fat_tools;
using namespace shown_text;

// Bytes 01h to FFh, in order.
std::string every_byte() {
    std::string bytes;
    for (int b = 0x01; b <= 0xFF; ++b) {
        bytes += static_cast<char>(b);
    }
    return bytes;
}

TEST(StderrBytes, EveryByteOfASettingShowsAsPrintableAscii) {
    e2e::TempDir dir;
    dir.write_file("host/FILE.TXT");
    const std::string host = dir.path() + "/host";
    const std::string all = every_byte();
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
        {{{"DOS_DRIVE_B", host}, {"DOS_CWD_B", all}},
         "drivelist: DOS_CWD_B=" + shown(all) + ": no directory " + shown(first_component) +
             " in \\\n"},
        {{{"DOS_DRIVE_B", host}, {"DOS_CWD_B", "\x9B[2J\\x"}},
         "drivelist: DOS_CWD_B=?[2J\\x: no directory ?[2J in \\\n"},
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
