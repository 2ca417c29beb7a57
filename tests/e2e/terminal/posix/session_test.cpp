// drivelist owns its terminal for the whole run: keys typed during a
// listing wait for the next read, unechoed; Ctrl-C breaks once; a stop
// gives the user's modes back and a continue redraws the line; every
// ending signal leaves the terminal as it was; the terminal receives
// exactly the program's bytes.
#include "tests/e2e/transcript.h"
#include "tests/support/listing_text.h"
#include "tests/support/run_process.h"
#include "tests/support/target_emulator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

using e2e::exited_with;
using e2e::killed_by;
using e2e::Process;
using e2e::ProcessResult;
using e2e::same_modes;

using transcript::prompt;
// A drive holding LETTER.TXT alone.
const std::string listing_c = transcript::listing_line_of("LETTER.TXT") + "\r\n";
// Ctrl-Z and Enter at a prompt, the run-time's LF and the report but its
// last line.
const std::string end_of_input = "^Z\r\n" + transcript::end_of_input_report;
constexpr int report_status = 1;

// More listing than a pseudo-terminal holds unread, so that the program
// is still writing it when the keys come.
constexpr int large_count = 6000;

// Drive C: a directory holding LETTER.TXT, or large_count files.
struct Drive {
    explicit Drive(bool large) {
        if (!large) {
            dir.write_file("LETTER.TXT");
            return;
        }
        for (int i = 0; i < large_count; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "F%04d.TXT", i);
            dir.write_file(name);
        }
    }
    // The listing of the drive, in the host's order.
    std::string listing() const {
        std::string lines;
        for (const std::string& name : e2e::host_order(dir.path())) {
            if (name[0] != '.') {
                lines += transcript::listing_line_of(name);
            }
        }
        return lines + "\r\n";
    }
    e2e::TempDir dir;
};

// The program's mode is in force: no canonical input, no echo.
bool in_program_mode(const Process& p) {
    const termios now = p.modes_now();
    return (now.c_lflag & (ICANON | ECHO)) == 0 && (now.c_oflag & OPOST) == 0;
}

// The whole output, up to the report's last line, whose values are the
// run-time's own.
void expect_output(const ProcessResult& r, const std::string& expected) {
    EXPECT_TRUE(exited_with(r, report_status)) << r.exit_status << "/" << r.signal;
    EXPECT_EQ(e2e::without_pc_line(r.out), expected);
}

// A line of control keys that is no number: the report of error 1274.
const std::string not_a_number = "\r\n? Error: Data format error in file USER\r\n"
                                 "  Error Code 1274, Status  000E\r\n";

struct TypeAhead {
    const char* name;
    std::string ahead;  // typed while the listing of drive C is written
    std::string rest;   // typed at the prompt after
    bool listed_again;  // the keys ahead ask for the listing again
    std::string ending; // shown after the last prompt
};

void PrintTo(const TypeAhead& c, std::ostream* os) {
    *os << c.name << ": ahead " << ::testing::PrintToString(c.ahead) << ", then "
        << ::testing::PrintToString(c.rest);
}

class TerminalTypeAhead : public ::testing::TestWithParam<TypeAhead> {};

TEST_P(TerminalTypeAhead, KeysTypedDuringAListingAreTakenAtTheNextRead) {
    const TypeAhead& c = GetParam();
    const Drive drive(true);
    Process p(DRIVELIST_PATH, {}, e2e::on_terminal(drive.dir.path()));
    ASSERT_TRUE(p.wait_for(prompt));
    ASSERT_TRUE(p.wait_for_raw());
    p.type("3\r");
    // Nothing is read meanwhile: the program waits with the terminal full.
    ::usleep(300 * 1000);
    EXPECT_TRUE(in_program_mode(p));
    p.type(c.ahead);
    if (!c.rest.empty()) {
        ASSERT_TRUE(p.wait_for_count(prompt, 3, 10000)) << p.screen().size();
        p.type(c.rest);
    }
    const ProcessResult r = p.finish();
    const std::string listing = drive.listing();
    expect_output(r, prompt + "3\r\n" + listing + prompt +
                         (c.listed_again ? "3\r\n" + listing + prompt : "") + c.ending);
    EXPECT_TRUE(same_modes(p.modes_now(), p.modes_before()));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TerminalTypeAhead,
    ::testing::Values(TypeAhead{"CtrlZEnter", "\x1a\r", "", false, end_of_input},
                      TypeAhead{"ANumberThenEnter", "3\r", "\x1a\r", true, end_of_input},
                      // Ctrl-\, Ctrl-S, Ctrl-Q and Ctrl-V are keys.
                      TypeAhead{"ControlKeys", "\x1c\x13\x11\x16\r", "", false,
                                "^\\^S^Q^V\r\n" + not_a_number}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TerminalSession, APasteOf5000LinesThenCtrlZEnterIsTakenWhole) {
    // The paste comes while drive C, a large one, is listed; its lines ask
    // for drive D, which holds LETTER.TXT alone.
    const Drive drive_c(true);
    const Drive drive_d(false);
    // Run as a job, where a Ctrl-Z that the terminal took as its suspend
    // key would stop the program.
    e2e::ProcessOptions options = e2e::on_terminal(drive_c.dir.path());
    options.env = {{"DOS_DRIVE_D", drive_d.dir.path()}};
    options.job_control = true;
    Process p(DRIVELIST_PATH, {}, options);
    ASSERT_TRUE(p.wait_for(prompt));
    ASSERT_TRUE(p.wait_for_raw());
    p.type("3\r");
    ::usleep(300 * 1000);
    std::string paste;
    std::string expected = prompt + "3\r\n" + drive_c.listing() + prompt;
    for (int i = 0; i < 5000; ++i) {
        paste += "4\r";
        expected += "4\r\n" + listing_c + prompt;
    }
    p.type_while_reading(paste + "\x1a\r", 30000);
    const ProcessResult r = p.finish("", 30000);
    expect_output(r, expected + end_of_input);
    EXPECT_TRUE(same_modes(p.modes_now(), p.modes_before()));
}

TEST(TerminalSession, CtrlCDuringAListingShowsCaretCOnceAndEndsBySigint) {
    const Drive drive(true);
    Process p(DRIVELIST_PATH, {}, e2e::on_terminal(drive.dir.path()));
    ASSERT_TRUE(p.wait_for(prompt));
    ASSERT_TRUE(p.wait_for_raw());
    p.type("3\r");
    ::usleep(300 * 1000);
    p.type("\x03");
    const ProcessResult r = p.finish();
    EXPECT_TRUE(killed_by(r, SIGINT)) << r.exit_status << "/" << r.signal;
    // The listing as far as it went, nothing of it dropped, then "^C".
    const std::string head = prompt + "3\r\n";
    const std::string tail = "^C\r\n";
    ASSERT_GT(r.out.size(), head.size() + tail.size());
    EXPECT_EQ(r.out.substr(0, head.size()), head);
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
    const std::string listed = r.out.substr(head.size(), r.out.size() - head.size() - tail.size());
    EXPECT_EQ(drive.listing().substr(0, listed.size()), listed);
    EXPECT_EQ(r.out.find("^C"), r.out.size() - tail.size());
    EXPECT_TRUE(same_modes(p.modes_now(), p.modes_before()));
}

TEST(TerminalSession, AStopGivesTheModesBackAndAContinueRedrawsTheLine) {
    const Drive drive(false);
    e2e::ProcessOptions options = e2e::on_terminal(drive.dir.path());
    options.job_control = true;
    Process p(DRIVELIST_PATH, {}, options);
    ASSERT_TRUE(p.wait_for(prompt));
    ASSERT_TRUE(p.wait_for_raw());
    p.type("34");
    ASSERT_TRUE(p.wait_for(prompt + "34"));
    std::string screen = prompt + "34";
    for (int signo : {SIGTSTP, SIGTTIN, SIGTTOU}) {
        ::kill(p.pid(), signo);
        ASSERT_TRUE(p.wait_for_stopped(true)) << signo;
        EXPECT_TRUE(same_modes(p.modes_now(), p.modes_before())) << signo;
        ::kill(p.pid(), SIGCONT);
        screen += "\r" + prompt + "34";
        ASSERT_TRUE(p.wait_for(screen)) << signo << " " << p.screen();
        EXPECT_TRUE(in_program_mode(p)) << signo;
    }
    // SIGSTOP cannot be caught: the shell puts its own modes back, and the
    // continue takes the terminal over again.
    ::kill(p.pid(), SIGSTOP);
    ASSERT_TRUE(p.wait_for_stopped(true));
    p.set_modes(p.modes_before());
    ::kill(p.pid(), SIGCONT);
    screen += "\r" + prompt + "34";
    ASSERT_TRUE(p.wait_for(screen)) << p.screen();
    EXPECT_TRUE(in_program_mode(p));
    // The line is still the editor's: Backspace takes the 4 back.
    p.type("\x7f\r");
    ASSERT_TRUE(p.wait_for_count(prompt, 5));
    p.type("\x1a\r");
    const ProcessResult r = p.finish();
    expect_output(r, screen + "\b \b\r\n" + listing_c + prompt + end_of_input);
    EXPECT_TRUE(same_modes(p.modes_now(), p.modes_before()));
}

TEST(TerminalSession, StartedInTheBackgroundItTakesTheTerminalOnlyInTheForeground) {
    const Drive drive(false);
    e2e::ProcessOptions options = e2e::on_terminal(drive.dir.path());
    options.job_control = true;
    options.in_background = true;
    Process p(DRIVELIST_PATH, {}, options);
    ASSERT_TRUE(p.wait_for(prompt));
    ::usleep(200 * 1000);
    EXPECT_TRUE(same_modes(p.modes_now(), p.modes_before()));
    p.bring_to_foreground();
    ASSERT_TRUE(p.wait_for(prompt + "\r" + prompt)) << p.screen();
    ASSERT_TRUE(p.wait_for_raw());
    p.type("3\r");
    ASSERT_TRUE(p.wait_for_count(prompt, 3));
    p.type("\x1a\r");
    const ProcessResult r = p.finish();
    expect_output(r, prompt + "\r" + prompt + "3\r\n" + listing_c + prompt + end_of_input);
    EXPECT_TRUE(same_modes(p.modes_now(), p.modes_before()));
}

// Every signal that ends a process by default and can be caught. Under
// qemu-user (a cross build) not SIGRTMAX: the emulator has no host signal
// for the target's last two real-time signals, and takes their handlers
// without ever delivering them.
const std::vector<int>& ending_signals() {
    static const std::vector<int> all = [] {
        std::vector<int> signals = {SIGHUP,    SIGINT,  SIGQUIT, SIGPIPE,  SIGALRM,
                                    SIGTERM,   SIGUSR1, SIGUSR2, SIGPOLL,  SIGPROF,
                                    SIGVTALRM, SIGXCPU, SIGXFSZ, SIGPWR,   SIGSYS,
                                    SIGABRT,   SIGTRAP, SIGILL,  SIGRTMIN, SIGRTMAX};
        if (e2e::under_emulator()) {
            signals.pop_back();
        }
        return signals;
    }();
    return all;
}

TEST(TerminalSession, EachEndingSignalDuringAReadRestoresTheModesAndEndsByIt) {
    const Drive drive(false);
    for (int signo : ending_signals()) {
        Process p(DRIVELIST_PATH, {}, e2e::on_terminal(drive.dir.path()));
        ASSERT_TRUE(p.wait_for(prompt));
        ASSERT_TRUE(p.wait_for_raw());
        p.type("4");
        ASSERT_TRUE(p.wait_for(prompt + "4"));
        ::kill(p.pid(), signo);
        const ProcessResult r = p.finish();
        EXPECT_TRUE(killed_by(r, signo)) << signo << ": " << r.exit_status << "/" << r.signal;
        EXPECT_EQ(r.out, prompt + (signo == SIGINT ? "4^C\r\n" : "4")) << signo;
        EXPECT_TRUE(same_modes(p.modes_now(), p.modes_before())) << signo;
    }
}

TEST(TerminalSession, EachEndingSignalWhileTheOutputWaitsOnAFullTerminal) {
    const Drive drive(true);
    // Under qemu-user not SIGQUIT: after the program has given up, the
    // emulator writes a line of its own for a signal that dumps core, and
    // blocks on the full terminal.
    std::vector<int> signals = {SIGTERM, SIGHUP, SIGQUIT, SIGUSR1};
    if (e2e::under_emulator()) {
        signals.erase(signals.begin() + 2);
    }
    for (int signo : signals) {
        Process p(DRIVELIST_PATH, {}, e2e::on_terminal(drive.dir.path()));
        ASSERT_TRUE(p.wait_for(prompt));
        ASSERT_TRUE(p.wait_for_raw());
        p.type("3\r");
        ::usleep(300 * 1000);
        ::kill(p.pid(), signo);
        // Nothing is read: the program gives up on its output within about
        // a second.
        const auto sent = std::chrono::steady_clock::now();
        EXPECT_TRUE(p.ended_within(5000)) << signo;
        const auto took = std::chrono::steady_clock::now() - sent;
        const ProcessResult r = p.finish();
        EXPECT_LT(took, std::chrono::milliseconds(1500)) << signo;
        EXPECT_TRUE(killed_by(r, signo)) << signo << ": " << r.exit_status << "/" << r.signal;
        EXPECT_TRUE(same_modes(p.modes_now(), p.modes_before())) << signo;
    }
}

// The terminal hangs up at a prompt and during a listing that waits on it:
// the program ends by SIGHUP, not by a write error.
TEST(TerminalSession, AHangUpEndsBySighup) {
    const Drive drive(true);
    for (const std::string keys : {"4", "3\r"}) {
        Process p(DRIVELIST_PATH, {}, e2e::on_terminal(drive.dir.path()));
        ASSERT_TRUE(p.wait_for(prompt));
        ASSERT_TRUE(p.wait_for_raw());
        p.type(keys);
        ::usleep(300 * 1000);
        p.hang_up();
        const ProcessResult r = p.finish();
        EXPECT_TRUE(killed_by(r, SIGHUP)) << r.exit_status << "/" << r.signal;
    }
}

TEST(TerminalSession, ALineEndReachesTheTerminalAsCrLf) {
    const Drive drive(false);
    e2e::ProcessOptions options = e2e::on_terminal(drive.dir.path());
    options.terminal_maps_lf = true;
    Process p(DRIVELIST_PATH, {}, options);
    ASSERT_TRUE((p.modes_before().c_oflag & (OPOST | ONLCR)) == (OPOST | ONLCR));
    ASSERT_TRUE(p.wait_for(prompt));
    ASSERT_TRUE(p.wait_for_raw());
    p.type("3\r");
    ASSERT_TRUE(p.wait_for_count(prompt, 2));
    p.type("\x1a\r");
    const ProcessResult r = p.finish();
    expect_output(r, prompt + "3\r\n" + listing_c + prompt + end_of_input);
    EXPECT_TRUE(same_modes(p.modes_now(), p.modes_before()));
}

} // namespace
