// drivelist on a pseudo-terminal: the DOS line editor at the DRIVE NUMBER
// prompt, the end of input, Ctrl-C and signals, and the terminal's modes.
#include "tests/e2e/case_names.h"
#include "tests/e2e/transcript.h"
#include "tests/support/run_process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

using e2e::exited_with;
using e2e::killed_by;
using e2e::Process;
using e2e::ProcessResult;
using e2e::same_modes;

using transcript::prompt;
const std::string listing_c =
    transcript::listing_line_of("LETTER.TXT") + "\r\n"; // drive C: one file
const std::string listing_none = "\r\n";                // a drive that is absent
const std::string blanks12(12, ' ');
// Ctrl-Z and Enter at a prompt, the run-time's LF, and the report up to its
// last line, whose machine values are the run-time's own.
const std::string end_of_input = "^Z\r\n" + transcript::end_of_input_report + "PC =";
// A run-time error report ends the program with status 1.
constexpr int report_status = 1;

// A temporary directory holding LETTER.TXT: drive C for the run.
class DriveC {
  public:
    DriveC() {
        char name[] = "/tmp/terminal_drivelist_XXXXXX";
        path_ = ::mkdtemp(name) != nullptr ? name : "";
        if (std::FILE* f = std::fopen((path_ + "/LETTER.TXT").c_str(), "w")) {
            std::fputs("Dear drive,\n", f);
            std::fclose(f);
        }
    }
    ~DriveC() {
        std::remove((path_ + "/LETTER.TXT").c_str());
        ::rmdir(path_.c_str());
    }
    DriveC(const DriveC&) = delete;
    DriveC& operator=(const DriveC&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// The whole screen is expected up to "PC =", then the report's last line.
void expect_screen_then_report_end(const std::string& screen, const std::string& expected) {
    ASSERT_GE(screen.size(), expected.size()) << screen;
    EXPECT_EQ(screen.substr(0, expected.size()), expected);
    const std::string last = screen.substr(expected.size());
    ASSERT_GE(last.size(), 2u);
    EXPECT_EQ(last.substr(last.size() - 2), "\r\n");
    EXPECT_EQ(last.find('\r'), last.size() - 2) << last;
}

struct Case {
    const char* name;
    std::vector<std::string> lines; // keys typed at each prompt before the last
    std::string screen;             // up to the last prompt, included
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name << ": lines " << ::testing::PrintToString(c.lines) << ", screen "
        << ::testing::PrintToString(c.screen);
}

std::vector<Case> cases() {
    return {
        {"backspace then 3 lists drive 13",
         {"12\x7f"
          "3\r"},
         prompt + "12\b \b3\r\n" + listing_none + prompt},
        {"F3 repeats the previous line",
         {"3\r", "\x1b[13~\r"},
         prompt + "3\r\n" + listing_c + prompt + "3\r\n" + listing_c + prompt},
        {"the 127th character is refused with a bell",
         {"3" + std::string(125, ' ') + "x\r"},
         prompt + "3" + std::string(125, ' ') + "\a\r\n" + listing_c + prompt},
        {"Ctrl-Z and Enter at the first prompt", {}, prompt},
    };
}

class TerminalDrivelist : public ::testing::TestWithParam<Case> {};

TEST_P(TerminalDrivelist, ScreenAndModes) {
    const Case& c = GetParam();
    DriveC drive;
    Process p(DRIVELIST_PATH, {}, e2e::on_terminal(drive.path()));
    ASSERT_TRUE(p.started());
    std::size_t prompts = 0;
    for (const std::string& keys : c.lines) {
        ASSERT_TRUE(p.wait_for_count(prompt, ++prompts)) << p.screen();
        ASSERT_TRUE(p.wait_for_raw());
        p.type(keys);
    }
    ASSERT_TRUE(p.wait_for_count(prompt, ++prompts)) << p.screen();
    ASSERT_TRUE(p.wait_for_raw());
    p.type("\x1a\r");
    const ProcessResult e = p.finish();
    EXPECT_TRUE(exited_with(e, report_status)) << e.exit_status << "/" << e.signal;
    expect_screen_then_report_end(e.out, c.screen + end_of_input);
    EXPECT_TRUE(same_modes(p.modes_now(), p.modes_before()));
}

INSTANTIATE_TEST_SUITE_P(Keys, TerminalDrivelist, ::testing::ValuesIn(cases()),
                         e2e::NameFromDescription());

TEST(TerminalDrivelist, EscThen3ListsDriveC) {
    DriveC drive;
    Process p(DRIVELIST_PATH, {}, e2e::on_terminal(drive.path()));
    ASSERT_TRUE(p.wait_for(prompt));
    ASSERT_TRUE(p.wait_for_raw());
    p.type("\x1b");
    // The Esc key is told from a sequence by the pause after it.
    ASSERT_TRUE(p.wait_for("\\\r\n" + blanks12)) << p.screen();
    p.type("3\r");
    ASSERT_TRUE(p.wait_for_count(prompt, 2)) << p.screen();
    ASSERT_TRUE(p.wait_for_raw());
    p.type("\x1a\r");
    const ProcessResult e = p.finish();
    EXPECT_TRUE(exited_with(e, report_status)) << e.exit_status << "/" << e.signal;
    expect_screen_then_report_end(e.out, prompt + "\\\r\n" + blanks12 + "3\r\n" + listing_c +
                                             prompt + end_of_input);
    EXPECT_TRUE(same_modes(p.modes_now(), p.modes_before()));
}

TEST(TerminalDrivelist, CtrlCAtThePromptEndsBySigint) {
    DriveC drive;
    Process p(DRIVELIST_PATH, {}, e2e::on_terminal(drive.path()));
    ASSERT_TRUE(p.wait_for(prompt));
    ASSERT_TRUE(p.wait_for_raw());
    p.type("\x03");
    const ProcessResult e = p.finish();
    EXPECT_TRUE(killed_by(e, SIGINT)) << e.exit_status << "/" << e.signal;
    EXPECT_EQ(e.out, prompt + "^C\r\n");
    EXPECT_TRUE(same_modes(p.modes_now(), p.modes_before()));
}

TEST(TerminalDrivelist, SigtermDuringAReadLeavesTheTerminalAsItWas) {
    DriveC drive;
    Process p(DRIVELIST_PATH, {}, e2e::on_terminal(drive.path()));
    ASSERT_TRUE(p.wait_for(prompt));
    ASSERT_TRUE(p.wait_for_raw());
    p.type("2");
    ASSERT_TRUE(p.wait_for(prompt + "2"));
    ::kill(p.pid(), SIGTERM);
    const ProcessResult e = p.finish();
    EXPECT_TRUE(killed_by(e, SIGTERM)) << e.exit_status << "/" << e.signal;
    EXPECT_EQ(e.out, prompt + "2");
    EXPECT_TRUE(same_modes(p.modes_now(), p.modes_before()));
}

} // namespace
