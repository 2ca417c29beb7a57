// 0Ah on a pseudo-terminal through the real host layer: the DOS line editor
// in raw mode, Ctrl-C, the signals, and the terminal's modes put back.
#include "tests/e2e/case_names.h"
#include "tests/e2e/line_probe_report.h"
#include "tests/support/run_process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using e2e::exited_with;
using e2e::killed_by;
using e2e::Process;
using e2e::ProcessResult;
using e2e::same_modes;

std::string probe() {
    return std::string(TEST_PROGRAMS_DIR) + "/line_probe";
}

// A file for the probe's block reports, removed afterwards.
class ReportFile {
  public:
    // mkstemp fills in the X's of name in place, so the array must be writable and path_ is taken
    // only after the call. The descriptor is closed at once because the probe gets the file by its
    // path.
    ReportFile() {
        char name[] = "/tmp/terminal_probe_XXXXXX";
        const int fd = ::mkstemp(name);
        if (fd >= 0) {
            ::close(fd);
        }
        path_ = name;
    }
    ~ReportFile() { std::remove(path_.c_str()); }
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;
    const std::string& path() const { return path_; }
    // Opens the file anew on each call, so it must be called after the probe has finished. An
    // empty file gives an empty string, which the Ctrl-C test expects when no line was completed.
    std::string contents() const {
        std::ifstream in(path_);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

  private:
    std::string path_;
};

using line_probe::block_line;

// Used with 6, the length of "NUMBER": after a cancelled line or a new template the editor indents
// to the column where the prompt ended.
std::string blanks(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}

struct Case {
    const char* name;
    std::vector<std::string> lines; // keys typed for each line, in order
    std::string screen;             // everything shown, prompts included
    // The bytes stored for each line read. Their count, not that of the key strings, tells the
    // probe how many lines to read: "1\r2\r" is one key string but two blocks.
    std::vector<std::string> blocks;
};

// Found by GoogleTest through the namespace of Case, so it must stay beside it. PrintToString
// escapes the control bytes, which would otherwise act on the terminal showing a failure.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name << ": lines " << ::testing::PrintToString(c.lines) << ", screen "
        << ::testing::PrintToString(c.screen) << ", blocks " << ::testing::PrintToString(c.blocks);
}

// The expected screens spell this text out and depend on its length: a TAB typed at column 6 shows
// two blanks, up to column 8.
const std::string prompt = "NUMBER";

// Literals such as "12\x7f" "3\r" are split because a hex escape would take the 3 as another
// digit. In the F5 case "ne" becomes the template and "@" ends that screen line; F3 then copies
// "ne" back and w makes it "new".
std::vector<Case> cases() {
    return {
        {"backspace",
         {"12\x7f"
          "3\r"},
         "NUMBER12\b \b3\r\n",
         {"13"}},
        {"LF is Enter too", {"7\n"}, "NUMBER7\r\n", {"7"}},
        {"F3 repeats the last line (xterm)",
         {"345\r", "\x1b[13~\r"},
         "NUMBER345\r\nNUMBER345\r\n",
         {"345", "345"}},
        {"F3 repeats the last line (SS3)",
         {"3\r", "\x1bOR\r"},
         "NUMBER3\r\nNUMBER3\r\n",
         {"3", "3"}},
        {"F1 and right arrow copy one each",
         {"abc\r", "\x1bOP\x1b[C\r"},
         "NUMBERabc\r\nNUMBERab\r\n",
         {"abc", "ab"}},
        {"left arrow erases", {"ab\x1b[D\r"}, "NUMBERab\b \b\r\n", {"a"}},
        {"modified keys work and unknown sequences are dropped whole",
         {"a\x1b[99~\x1b[1;5A\x1b[<0;3;4Mb\x1b[1;2D\r"},
         "NUMBERab\b \b\r\n",
         {"a"}},
        {"Ctrl-Z", {"\x1a\r"}, "NUMBER^Z\r\n", {"\x1a"}},
        {"Ctrl-D at the start is Ctrl-Z", {"\x04\r"}, "NUMBER^Z\r\n", {"\x1a"}},
        {"TAB from the prompt's column", {"\tx\r"}, "NUMBER  x\r\n", {"\tx"}},
        {"the 127th character is refused with a bell",
         {std::string(127, '9') + "\r"},
         "NUMBER" + std::string(126, '9') + "\a\r\n",
         {std::string(126, '9')}},
        {"lines typed ahead are kept for the next read",
         {"1\r2\r"},
         "NUMBER1\r\nNUMBER2\r\n",
         {"1", "2"}},
        {"F5 makes a new template",
         {"old\r", "ne\x1b[15~\x1b[13~w\r"},
         "NUMBERold\r\nNUMBERne@\r\n" + blanks(6) + "new\r\n",
         {"old", "new"}},
    };
}

// The parameterised tests run as Keys/TerminalLineProbe, so the plain tests below can use the same
// suite name without a clash.
class TerminalLineProbe : public ::testing::TestWithParam<Case> {};

TEST_P(TerminalLineProbe, ScreenBlocksAndModes) {
    const Case& c = GetParam();
    ReportFile report;
    const std::size_t lines = c.blocks.size();
    Process p(probe(), {std::to_string(lines), report.path(), prompt}, e2e::on_terminal());
    ASSERT_TRUE(p.started());
    std::size_t prompts = 0;
    for (const std::string& keys : c.lines) {
        // Wait for the next prompt and then for raw mode: keys sent earlier could be echoed or
        // edited by the terminal itself and spoil the exact screen.
        ASSERT_TRUE(p.wait_for_count(prompt, ++prompts)) << p.screen();
        ASSERT_TRUE(p.wait_for_raw());
        p.type(keys);
    }
    const ProcessResult e = p.finish();
    EXPECT_TRUE(exited_with(e, 0)) << e.exit_status << "/" << e.signal;
    EXPECT_EQ(e.out, c.screen);
    std::string blocks;
    for (const std::string& b : c.blocks) {
        blocks += block_line(b);
    }
    // The report holds one entry per line read, in reading order, so the expected entries are
    // joined the same way.
    EXPECT_EQ(report.contents(), blocks);
    EXPECT_TRUE(same_modes(p.modes_now(), p.modes_before()));
}

INSTANTIATE_TEST_SUITE_P(Keys, TerminalLineProbe, ::testing::ValuesIn(cases()),
                         e2e::NameFromDescription());

// Kept out of the table because a table entry sends its keys in one go, while here the 3 must wait
// until the Esc has been acted on. The cancelled "12" stays on the screen but not in the block.
TEST(TerminalLineProbe, EscAloneCancelsTheLineAndIndentsToThePrompt) {
    ReportFile report;
    Process p(probe(), {"1", report.path(), prompt}, e2e::on_terminal());
    ASSERT_TRUE(p.wait_for(prompt));
    ASSERT_TRUE(p.wait_for_raw());
    p.type("12\x1b");
    // The Esc key is told from a sequence by the pause after it.
    ASSERT_TRUE(p.wait_for("12\\\r\n" + blanks(6))) << p.screen();
    p.type("3\r");
    const ProcessResult e = p.finish();
    EXPECT_TRUE(exited_with(e, 0));
    EXPECT_EQ(e.out, "NUMBER12\\\r\n" + blanks(6) + "3\r\n");
    EXPECT_EQ(report.contents(), block_line("3"));
    EXPECT_TRUE(same_modes(p.modes_now(), p.modes_before()));
}

TEST(TerminalLineProbe, TheProgramsModeWhileALineIsRead) {
    ReportFile report;
    Process p(probe(), {"1", report.path(), prompt}, e2e::on_terminal());
    ASSERT_TRUE(p.wait_for(prompt));
    ASSERT_TRUE(p.wait_for_raw());
    // Taken in the middle of a read; once the line is done the probe may end and the modes are put
    // back.
    const termios during = p.modes_now();
    // Ctrl-C alone still makes a signal; Ctrl-\ and Ctrl-Z are keys.
    EXPECT_EQ(during.c_lflag & (ICANON | ECHO | IEXTEN), 0u);
    // NOFLSH keeps the terminal from discarding its queued input and output when Ctrl-C makes the
    // signal.
    EXPECT_EQ(during.c_lflag & (ISIG | NOFLSH), ISIG | NOFLSH);
    EXPECT_EQ(during.c_cc[VINTR], 0x03);
    EXPECT_EQ(during.c_cc[VQUIT], _POSIX_VDISABLE);
    EXPECT_EQ(during.c_cc[VSUSP], _POSIX_VDISABLE);
    // Without ICRNL a typed CR arrives as CR and not LF; without IXON, Ctrl-S and Ctrl-Q arrive as
    // keys and do not stop and start the output.
    EXPECT_EQ(during.c_iflag & (ICRNL | IXON), 0u);
    EXPECT_EQ(during.c_oflag & OPOST, 0u);
    p.type("5\r");
    const ProcessResult e = p.finish();
    EXPECT_TRUE(exited_with(e, 0));
    EXPECT_TRUE(same_modes(p.modes_now(), p.modes_before()));
}

TEST(TerminalLineProbe, CtrlCShowsCaretCAndEndsBySigint) {
    ReportFile report;
    Process p(probe(), {"1", report.path(), prompt}, e2e::on_terminal());
    ASSERT_TRUE(p.wait_for(prompt));
    ASSERT_TRUE(p.wait_for_raw());
    p.type("12\x03");
    const ProcessResult e = p.finish();
    EXPECT_TRUE(killed_by(e, SIGINT)) << e.exit_status << "/" << e.signal;
    EXPECT_EQ(e.out, "NUMBER12^C\r\n");
    // The line was never ended with Enter, so no block is reported although "12" was shown.
    EXPECT_EQ(report.contents(), "");
    EXPECT_TRUE(same_modes(p.modes_now(), p.modes_before()));
}

TEST(TerminalLineProbe, SignalsDuringAReadLeaveTheTerminalAsItWas) {
    // Each signal ends the probe, so each round needs a process, a terminal and a report of its
    // own.
    for (int signo : {SIGTERM, SIGHUP, SIGINT}) {
        ReportFile report;
        Process p(probe(), {"1", report.path(), prompt}, e2e::on_terminal());
        ASSERT_TRUE(p.wait_for(prompt));
        ASSERT_TRUE(p.wait_for_raw());
        p.type("4");
        // The echoed 4 shows that the editor is in the middle of the line before the signal is
        // sent, and it fixes what the screen must hold.
        ASSERT_TRUE(p.wait_for("4"));
        ::kill(p.pid(), signo);
        const ProcessResult e = p.finish();
        EXPECT_TRUE(killed_by(e, signo)) << signo << " " << e.exit_status << "/" << e.signal;
        // SIGINT shows "^C" even when it comes from kill and not from the key; the other two add
        // nothing to the screen.
        EXPECT_EQ(e.out, signo == SIGINT ? "NUMBER4^C\r\n" : "NUMBER4") << signo;
        EXPECT_TRUE(same_modes(p.modes_now(), p.modes_before())) << signo;
    }
}

} // namespace
