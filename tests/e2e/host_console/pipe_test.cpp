// 0Ah over a pipe, through the real host layer: what the screen shows and
// what the block holds after each line.
#include "tests/e2e/line_probe_report.h"
#include "tests/support/run_process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using e2e::exited_with;
using e2e::Process;
using e2e::ProcessResult;
using e2e::program;
using e2e::run;

using line_probe::block_line;

struct Case {
    const char* name;
    std::string input;
    std::vector<std::string> blocks; // characters of each line, in order
    std::string screen;              // the probe writes LF after each line
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name << ": input " << ::testing::PrintToString(c.input) << ", blocks "
        << ::testing::PrintToString(c.blocks) << ", screen " << ::testing::PrintToString(c.screen);
}

std::vector<Case> cases() {
    const std::string a200(200, 'A');
    const std::string a126(126, 'A');
    return {
        {"LF", "12\n3\n", {"12", "3", "\x1a"}, "12\r\n3\r\n\r\n"},
        {"CR", "12\r3\r", {"12", "3", "\x1a"}, "12\r\n3\r\n\r\n"},
        {"CR LF", "12\r\n3\r\n", {"12", "3", "\x1a"}, "12\r\n3\r\n\r\n"},
        {"a 200-character line keeps 126, the rest unseen",
         a200 + "\n9\n",
         {a126, "9", "\x1a"},
         a126 + "\r\n9\r\n\r\n"},
        {"end of input with nothing typed", "", {"\x1a"}, "\r\n"},
        {"end of input after a partial line", "12", {"12\x1a", "\x1a"}, "12\r\n\r\n"},
        {"Ctrl-Z stored and shown as ^Z", "4\x1a\n\x1a\n", {"4\x1a", "\x1a"}, "4^Z\r\n^Z\r\n"},
        {"ESC, BEL, BS and DEL stored and shown in caret form, TAB as it is",
         "\x1b[2J\x1b[31m3\x07\x08\x7f\t4\n",
         {"\x1b[2J\x1b[31m3\x07\x08\x7f\t4", "\x1a"},
         "^[[2J^[[31m3^G^H^?\t4\r\n\r\n"},
    };
}

class HostConsolePipe : public ::testing::TestWithParam<Case> {};

TEST_P(HostConsolePipe, EchoAndBlocks) {
    const Case& c = GetParam();
    const auto f = run(program("line_probe"), {}, c.input);
    ASSERT_TRUE(exited_with(f, 0)) << f.exit_status << "/" << f.signal;
    std::string blocks;
    for (const std::string& b : c.blocks) {
        blocks += block_line(b);
    }
    EXPECT_EQ(f.err, blocks);
    EXPECT_EQ(f.out, c.screen);
}

INSTANTIATE_TEST_SUITE_P(Lines, HostConsolePipe, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p != 0; ++p) {
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

TEST(HostConsolePipe, InputIsNotReadPastTheLinesTaken) {
    // Two lines taken by a probe that then ends: the output is exactly the
    // two lines, whatever else was waiting in the pipe.
    const auto f = run(program("line_probe"), {"2"}, "1\r\n2\r\n3\r\n");
    ASSERT_TRUE(exited_with(f, 0));
    EXPECT_EQ(f.out, "1\r\n2\r\n");
}

TEST(HostConsolePipe, AClosedStandardInputIsTheEndOfInput) {
    // The probe starts with descriptor 0 closed: its first line is the end
    // of the input, whatever the host layer opens for itself.
    Process p("/bin/sh", {"-c", "exec \"$@\" -1 - 0<&-", "sh", program("line_probe")});
    const ProcessResult f = p.finish("", 3000);
    ASSERT_FALSE(f.timed_out);
    ASSERT_TRUE(exited_with(f, 0)) << f.exit_status << "/" << f.signal;
    EXPECT_EQ(f.err, block_line("\x1a"));
    EXPECT_EQ(f.out, "\r\n");
}

} // namespace
