// 02h and 09h through the real host layer on Linux: how the program ends
// when its bytes cannot reach the OS (a full device, a closed pipe) and when
// a signal comes while they wait. (Call order and when bytes reach the OS:
// ../output_test.cpp.)
#include "tests/support/run_process.h"
#include "tests/support/target_emulator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using e2e::exited_with;
using e2e::killed_by;
using e2e::Process;
using e2e::ProcessResult;
using e2e::program;
using e2e::run;
using e2e::Stdout;

TEST(HostConsoleOutput, AFullDiskEndsWithAMessageAndStatus1) {
    const auto f = run(program("write_probe"), {"order"}, "", {}, Stdout::DevFull);
    EXPECT_TRUE(exited_with(f, 1)) << f.exit_status << "/" << f.signal;
    EXPECT_EQ(f.err, "write_probe: write error: No space left on device\n");
}

TEST(HostConsoleOutput, AClosedPipeEndsQuietlyBySigpipe) {
    const auto f = run(program("write_probe"), {"forever"}, "", {}, Stdout::ClosedPipe);
    EXPECT_TRUE(killed_by(f, SIGPIPE)) << f.exit_status << "/" << f.signal;
    EXPECT_EQ(f.err, "");
}

// The output of the "forever" probe: whole digit runs, possibly a cut one.
bool digit_runs(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != static_cast<char>('0' + i % 10)) {
            return false;
        }
    }
    return true;
}

TEST(HostConsoleOutput, SigintWhileWritingShowsCaretCAndEndsBySigint) {
    Process p(program("write_probe"), {"forever"});
    ASSERT_GE(p.read_out(100000, 5000).size(), 100000u);
    ::kill(p.pid(), SIGINT);
    const ProcessResult f = p.finish("");
    ASSERT_TRUE(killed_by(f, SIGINT)) << f.exit_status << "/" << f.signal;
    ASSERT_GE(f.out.size(), 4u);
    EXPECT_EQ(f.out.substr(f.out.size() - 4), "^C\r\n");
    EXPECT_TRUE(digit_runs(f.out.substr(0, f.out.size() - 4)));
}

TEST(HostConsoleOutput, SigtermAndSighupWhileWritingFlushAndEndByTheSignal) {
    for (int signo : {SIGTERM, SIGHUP}) {
        Process p(program("write_probe"), {"forever"});
        ASSERT_GE(p.read_out(100000, 5000).size(), 100000u);
        ::kill(p.pid(), signo);
        const ProcessResult f = p.finish("");
        EXPECT_TRUE(killed_by(f, signo)) << signo << " " << f.exit_status << "/" << f.signal;
        EXPECT_TRUE(digit_runs(f.out)) << signo;
    }
}

TEST(HostConsoleOutput, SigtermWhileWaitingForAPipedLineFlushesFirst) {
    // The prompt goes out as the probe starts to wait in 0Ah.
    Process p(program("line_probe"), {"-1", "-", "P"});
    ASSERT_EQ(p.read_out(1, 5000), "P");
    ::kill(p.pid(), SIGTERM);
    const ProcessResult f = p.finish("");
    EXPECT_TRUE(killed_by(f, SIGTERM)) << f.exit_status << "/" << f.signal;
    EXPECT_EQ(f.out, "P");
}

TEST(HostConsoleOutput, SigintWhileWaitingForAPipedLineShowsCaretC) {
    Process p(program("line_probe"), {"-1", "-", "P"});
    ASSERT_EQ(p.read_out(1, 5000), "P");
    ::kill(p.pid(), SIGINT);
    const ProcessResult f = p.finish("");
    EXPECT_TRUE(killed_by(f, SIGINT)) << f.exit_status << "/" << f.signal;
    EXPECT_EQ(f.out, "P^C\r\n");
}

// A signal the parent ignores (nohup ignores SIGHUP) is not taken over: sent
// while the probe waits for a piped line, it leaves the run as it would have
// been without it.
TEST(HostConsoleOutput, ASignalIgnoredAtStartStaysIgnored) {
    const ProcessResult plain = run(program("line_probe"), {"-1", "-", "P"}, "typed\r");
    e2e::ProcessOptions options;
    options.wrapper = {"nohup"};
    Process p(program("line_probe"), {"-1", "-", "P"}, options);
    ASSERT_EQ(p.read_out(1, 5000), "P");
    ::kill(p.pid(), SIGHUP);
    ::usleep(200 * 1000);
    const ProcessResult f = p.finish("typed\r");
    EXPECT_EQ(f.exit_status, plain.exit_status);
    EXPECT_EQ(f.signal, plain.signal);
    EXPECT_EQ(f.out, plain.out);
}

// A reader that has stopped reading: the pipe fills and the writer blocks.
// A signal must still end the writer, by that signal, and soon.
TEST(HostConsoleOutput, ASignalEndsAWriterBlockedOnAFullPipe) {
    for (int signo : {SIGINT, SIGTERM}) {
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            ::close(out[1]);
            // Through a cross build's emulator, as the process runner starts it.
            std::vector<std::string> words =
                e2e::through_emulator({program("write_probe"), "forever"});
            std::vector<char*> argv;
            for (std::string& word : words) {
                argv.push_back(word.data());
            }
            argv.push_back(nullptr);
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        ::usleep(300 * 1000); // the pipe is full long before this
        ::kill(pid, signo);
        int status = 0;
        pid_t done = 0;
        for (int waited = 0; waited < 5000 && done == 0; waited += 10) {
            done = ::waitpid(pid, &status, WNOHANG);
            if (done == 0) {
                ::usleep(10 * 1000);
            }
        }
        if (done == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
        ::close(out[0]);
        EXPECT_NE(done, 0) << "signal " << signo << " did not end the blocked writer";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signo) << signo << " " << status;
    }
}

// A reader that holds the pipe open, has taken the first 10000 bytes and
// takes no more: the writer's next write puts part of its bytes into the
// room left and waits for more. Each signal must end it, by that signal,
// within about a second, whether the pipe blocks or not.
TEST(HostConsoleOutput, ASignalEndsAWriterWaitingForRoomWithinASecond) {
    for (const Stdout mode : {Stdout::Pipe, Stdout::NonBlockingPipe}) {
        for (int signo : {SIGTERM, SIGINT, SIGHUP}) {
            e2e::ProcessOptions options;
            options.stdout_mode = mode;
            Process p(program("write_probe"), {"forever"}, options);
            ASSERT_EQ(p.read_out(10000, 5000).size(), 10000u);
            ::usleep(300 * 1000); // the writer is waiting for room by now
            ::kill(p.pid(), signo);
            const auto sent = std::chrono::steady_clock::now();
            EXPECT_TRUE(p.ended_within(5000)) << signo;
            const auto took = std::chrono::steady_clock::now() - sent;
            EXPECT_LT(took, std::chrono::milliseconds(1500)) << signo;
            const ProcessResult f = p.finish();
            EXPECT_TRUE(killed_by(f, signo)) << signo << " " << f.exit_status << "/" << f.signal;
        }
    }
}

} // namespace
