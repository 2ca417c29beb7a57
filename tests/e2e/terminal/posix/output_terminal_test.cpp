// Standard output a terminal and standard input a pipe: the terminal
// receives exactly the program's bytes (its output processing off for the
// run, so a CR LF arrives as CR LF and not as CR CR LF), and it has its
// modes back on every way out, as the terminal the program reads has.
#include "tests/e2e/fat_tools.h"
#include "tests/support/listing_text.h"
#include "tests/support/run_process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <termios.h>

namespace {

using e2e::Process;
using e2e::ProcessResult;
using e2e::same_modes;
using fat_tools::end_of_input_report;
using fat_tools::prompt;

const std::string listing_c = "LETTER   TXT\r\n\r\n";

// A fresh terminal's modes (LF written as CR LF), standard input a pipe.
e2e::ProcessOptions piped_to_terminal(const e2e::TempDir& dir) {
    e2e::ProcessOptions options = e2e::on_terminal(dir.path());
    options.terminal_maps_lf = true;
    options.input_from_pipe = true;
    return options;
}

// The modes before with output processing off, and nothing else changed.
bool output_processing_off(const Process& p) {
    termios expected = p.modes_before();
    expected.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    return same_modes(p.modes_now(), expected);
}

class OutputTerminal : public ::testing::Test {
  protected:
    void SetUp() override { dir.write_file("LETTER.TXT"); }
    e2e::TempDir dir;
};

TEST_F(OutputTerminal, TheBytesArriveAsWrittenAndTheModesComeBackAtTheEnd) {
    Process p(DRIVELIST_PATH, {}, piped_to_terminal(dir));
    ASSERT_TRUE((p.modes_before().c_oflag & (OPOST | ONLCR)) == (OPOST | ONLCR));
    p.write_input("3\n");
    ASSERT_TRUE(p.wait_for_count(prompt, 2)) << p.screen();
    EXPECT_TRUE(output_processing_off(p));
    p.close_input();
    const ProcessResult r = p.finish();
    EXPECT_TRUE(e2e::exited_with(r, 1)) << r.exit_status << "/" << r.signal;
    EXPECT_EQ(e2e::without_pc_line(r.out),
              prompt + "3\r\n" + listing_c + prompt + "\r\n" + end_of_input_report);
    EXPECT_TRUE(same_modes(p.modes_now(), p.modes_before()));
}

TEST_F(OutputTerminal, AnEndingSignalGivesTheModesBackAndEndsByIt) {
    for (int signo : {SIGTERM, SIGHUP, SIGINT, SIGUSR1}) {
        Process p(DRIVELIST_PATH, {}, piped_to_terminal(dir));
        p.write_input("3\n");
        ASSERT_TRUE(p.wait_for_count(prompt, 2)) << p.screen();
        ASSERT_TRUE(output_processing_off(p)) << signo;
        ::kill(p.pid(), signo);
        const ProcessResult r = p.finish();
        EXPECT_TRUE(e2e::killed_by(r, signo)) << signo << ": " << r.exit_status << "/" << r.signal;
        EXPECT_EQ(r.out, prompt + "3\r\n" + listing_c + prompt + (signo == SIGINT ? "^C\r\n" : ""))
            << signo;
        EXPECT_TRUE(same_modes(p.modes_now(), p.modes_before())) << signo;
    }
}

TEST_F(OutputTerminal, AStopGivesTheModesBackAndAContinueTakesThemAgain) {
    e2e::ProcessOptions options = piped_to_terminal(dir);
    options.job_control = true;
    Process p(DRIVELIST_PATH, {}, options);
    p.write_input("3\n");
    ASSERT_TRUE(p.wait_for_count(prompt, 2)) << p.screen();
    for (int signo : {SIGTSTP, SIGTTIN, SIGTTOU}) {
        ::kill(p.pid(), signo);
        ASSERT_TRUE(p.wait_for_stopped(true)) << signo;
        EXPECT_TRUE(same_modes(p.modes_now(), p.modes_before())) << signo;
        ::kill(p.pid(), SIGCONT);
        ASSERT_TRUE(p.wait_for_stopped(false)) << signo;
        for (int tries = 0; tries < 500 && !output_processing_off(p); ++tries) {
            ::usleep(2000);
        }
        EXPECT_TRUE(output_processing_off(p)) << signo;
    }
    p.write_input("3\n");
    p.close_input();
    const ProcessResult r = p.finish();
    EXPECT_TRUE(e2e::exited_with(r, 1)) << r.exit_status << "/" << r.signal;
    EXPECT_EQ(e2e::without_pc_line(r.out), prompt + "3\r\n" + listing_c + prompt + "3\r\n" +
                                               listing_c + prompt + "\r\n" + end_of_input_report);
    EXPECT_TRUE(same_modes(p.modes_now(), p.modes_before()));
}

} // namespace
