/*
 * Starts a program on three pipes, exchanges bytes with it under deadlines, and collects its
 * output and the way it ended in result_. The constructor picks pipes or a terminal; the waiting
 * calls add to the same result_.out through read_some, so each of them sees everything read so
 * far. finish sends the input, drains the output and reaps the process; without it the destructor
 * kills and reaps. TempDir gives a test a directory that goes away with the object.
 */
#include "tests/support/run_process.h"

#include "tests/support/posix/process_detail.h"
#include "tests/support/target_emulator.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <utility>

namespace e2e {

namespace detail {

// The monotonic clock keeps deadlines right when the system's time of day is changed.
long long now_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// In the child: the directory and environment of options, then path run
// after the wrapper's words (through a cross build's emulator).
[[noreturn]] void exec_child(const std::string& path, const std::vector<std::string>& args,
                             const ProcessOptions& options) {
    const rlimit no_core{0, 0}; // the signals tried must leave no core files
    setrlimit(RLIMIT_CORE, &no_core);
    // 126 tells a directory that could not be entered from 127, a program that could not be run.
    if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) {
        _exit(126);
    }
    for (const auto& name : options.unset) {
        unsetenv(name.c_str());
    }
    for (const auto& [name, value] : options.env) {
        setenv(name.c_str(), value.c_str(), 1);
    }
    // The parent ignores SIGPIPE, and an ignored signal stays ignored across exec; the program
    // must start with the default.
    signal(SIGPIPE, SIG_DFL);
    std::vector<std::string> words = options.wrapper;
    words.push_back(path);
    words.insert(words.end(), args.begin(), args.end());
    words = through_emulator(std::move(words));
    // argv points into words, which must stay unchanged from here to execvp.
    std::vector<char*> argv;
    for (auto& w : words) {
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

// Appends one read of fd to into; false at its end or on an error.
bool take(int fd, std::string& into, std::size_t max) {
    char chunk[65536];
    // max lets a caller leave later bytes unread in the pipe.
    const ssize_t n = read(fd, chunk, std::min(max, sizeof chunk));
    if (n > 0) {
        into.append(chunk, static_cast<std::size_t>(n));
        return true;
    }
    // An interrupted read, or one that finds nothing yet, adds nothing but is not the end: the
    // caller may try again.
    return n < 0 && (errno == EINTR || errno == EAGAIN);
}

} // namespace detail

namespace {

using detail::exec_child;
using detail::now_ms;
using detail::take;

// Setting -1 makes a second call harmless and makes poll pass over the descriptor.
void close_fd(int& fd) {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

// Counts without overlap: "aaa" holds "aa" once. wanted must not be empty, because the search
// moves on by its length.
std::size_t count_of(const std::string& text, const std::string& wanted) {
    std::size_t n = 0;
    for (std::size_t at = text.find(wanted); at != std::string::npos;
         at = text.find(wanted, at + wanted.size())) {
        ++n;
    }
    return n;
}

// The size test comes first, as the subtraction would wrap round for a text shorter than wanted.
bool ends_with(const std::string& text, const std::string& wanted) {
    return text.size() >= wanted.size() &&
           text.compare(text.size() - wanted.size(), wanted.size(), wanted) == 0;
}

} // namespace

bool exited_with(const ProcessResult& result, int code) {
    return !result.timed_out && result.signal == 0 && result.exit_status == code;
}

// A run killed at its deadline can carry SIGKILL as its signal too, so timed_out has to rule it
// out.
bool killed_by(const ProcessResult& result, int signo) {
    return !result.timed_out && result.signal == signo;
}

ProcessOptions on_terminal(const std::string& directory) {
    ProcessOptions options;
    options.cwd = directory;
    options.console = Console::Terminal;
    return options;
}

bool Process::started() const {
    return h_.pid > 0;
}

// The direct child of this process, the only one it can wait for: under job control the program
// itself is the leader's child.
pid_t Process::waited() const {
    return h_.leader > 0 ? h_.leader : h_.pid;
}

Process::Process(const std::string& path, const std::vector<std::string>& args,
                 const ProcessOptions& options) {
    signal(SIGPIPE, SIG_IGN); // a child that stops reading must not end the test
    if (options.console == Console::Terminal) {
        start_on_terminal(path, args, options);
    } else {
        start_on_pipes(path, args, options);
    }
}

void Process::start_on_pipes(const std::string& path, const std::vector<std::string>& args,
                             const ProcessOptions& options) {
    int in[2], out[2], err[2];
    // Close-on-exec removes the child's spare copies of the pipe ends; a kept writing end would
    // stop its standard input from ever ending. The copies dup2 makes do not have the flag and
    // survive.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    h_.pid = fork();
    if (h_.pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (h_.pid == 0) {
        dup2(in[0], 0);
        // The flag belongs to the open pipe, not to the descriptor, so the copy made as standard
        // output has it too.
        if (options.stdout_mode == Stdout::NonBlockingPipe) {
            fcntl(out[1], F_SETFL, O_NONBLOCK);
        }
        if (options.stdout_mode == Stdout::DevFull) {
            // Each write to this device fails with "no space left". The pipe's writing end closes
            // at exec, so the parent reads an immediate end.
            const int full = open("/dev/full", O_WRONLY);
            dup2(full, 1);
        } else {
            dup2(out[1], 1);
        }
        dup2(err[1], 2);
        exec_child(path, args, options);
    }
    // The parent must drop the child's ends, or it would never see the end of the output.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    h_.in = in[1];
    h_.out = out[0];
    h_.err = err[0];
    // With no reader left, the program's writes to standard output fail or raise SIGPIPE.
    if (options.stdout_mode == Stdout::ClosedPipe) {
        close_fd(h_.out);
    }
    // finish may offer more than the pipe has room for; a blocking write would then hang while the
    // child waits for its output to be read.
    fcntl(h_.in, F_SETFL, O_NONBLOCK);
}

Process::~Process() {
    // An id already reaped may belong to another process by now, so it is neither killed nor
    // waited for again.
    if (!reaped_) {
        if (h_.pid > 0) {
            kill(h_.pid, SIGKILL);
        }
        if (h_.leader > 0) {
            kill(h_.leader, SIGKILL);
        }
        waitpid(waited(), nullptr, 0);
    }
    // On a terminal in and out are one descriptor, which must be closed once only.
    if (terminal_) {
        h_.in = -1;
    }
    close_fd(h_.in);
    close_fd(h_.out);
    close_fd(h_.err);
    close_fd(h_.piped_in);
}

// n counts all output since the start, not just new bytes. Asking for the missing part only leaves
// what follows in the pipe.
std::string Process::read_out(std::size_t n, int ms) {
    const long long deadline = now_ms() + ms;
    while (result_.out.size() < n && read_some(deadline, n - result_.out.size())) {
    }
    return result_.out;
}

// The terminal's master side stays open, since output is read from it as well; only a separate
// input pipe is closed.
void Process::close_input() {
    if (!terminal_) {
        close_fd(h_.in);
    }
    close_fd(h_.piped_in);
}

// wanted must be the last thing received: more text arriving in the same read hides it, and
// wait_for_count suits that case better.
bool Process::wait_for(const std::string& wanted, int ms) {
    const long long deadline = now_ms() + ms;
    while (!ends_with(result_.out, wanted)) {
        if (!read_some(deadline)) {
            return ends_with(result_.out, wanted);
        }
    }
    return true;
}

bool Process::wait_for_count(const std::string& wanted, std::size_t times, int ms) {
    const long long deadline = now_ms() + ms;
    while (count_of(result_.out, wanted) < times) {
        if (!read_some(deadline)) {
            return count_of(result_.out, wanted) >= times;
        }
    }
    return true;
}

// Reads until the deadline or the end of output, so a silent program that keeps running costs the
// full ms.
const std::string& Process::screen(int ms) {
    const long long deadline = now_ms() + ms;
    while (read_some(deadline)) {
    }
    return result_.out;
}

// One read of standard output within the deadline; false at its end, or
// when the output has closed (EIO on a terminal).
bool Process::read_some(long long deadline_ms, std::size_t max) {
    if (h_.out < 0) {
        return false;
    }
    const long long left = deadline_ms - now_ms();
    pollfd p{h_.out, POLLIN, 0};
    // Past the deadline the timeout is 0, which still takes output that is already waiting.
    if (poll(&p, 1, left > 0 ? static_cast<int>(left) : 0) <= 0) {
        return false;
    }
    return take(h_.out, result_.out, max);
}

bool Process::ended_within(int ms) const {
    const long long deadline = now_ms() + ms;
    for (;;) {
        siginfo_t ended{};
        // WNOWAIT leaves the ended process to be reaped later, so finish can still get its status.
        // With WNOHANG, si_pid stays 0 while it runs.
        if (waitid(P_PID, static_cast<id_t>(waited()), &ended, WEXITED | WNOHANG | WNOWAIT) != 0) {
            return false;
        }
        if (ended.si_pid != 0) {
            return true;
        }
        if (now_ms() > deadline) {
            return false;
        }
        usleep(2000);
    }
}

// On pipes, input, output and errors are served in one poll loop: writing all input first could
// block for good against a child whose own output pipe is full.
ProcessResult Process::finish(const std::string& input, int ms) {
    const long long deadline = now_ms() + ms;
    if (terminal_) {
        type(input);
        while (read_some(deadline)) {
        }
        wait_until(deadline);
        return result_;
    }
    std::size_t written = 0;
    if (input.empty()) {
        close_input();
    }
    while (h_.out >= 0 || h_.err >= 0) {
        const long long left = deadline - now_ms();
        if (left <= 0) {
            break;
        }
        // Closed descriptors are -1 here; poll skips them and reports no events for them.
        pollfd fds[3] = {{h_.out, POLLIN, 0}, {h_.err, POLLIN, 0}, {h_.in, POLLOUT, 0}};
        if (poll(fds, 3, static_cast<int>(left)) < 0 && errno != EINTR) {
            break;
        }
        if (fds[0].revents != 0 && !take(h_.out, result_.out)) {
            close_fd(h_.out);
        }
        if (fds[1].revents != 0 && !take(h_.err, result_.err)) {
            close_fd(h_.err);
        }
        if (h_.in >= 0 && fds[2].revents != 0) {
            const ssize_t n = (fds[2].revents & (POLLERR | POLLHUP)) != 0
                                  ? -1
                                  : write(h_.in, input.data() + written, input.size() - written);
            if (n > 0) {
                written += static_cast<std::size_t>(n);
            }
            // Closing after the last byte gives the program its end of input; a program that
            // stopped reading ends the writing early.
            if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == input.size()) {
                close_input();
            }
        }
    }
    // A program can close both outputs and still be reading; this lets it end before the deadline.
    close_input();
    wait_until(deadline);
    return result_;
}

// Reaps the process, killing it at the deadline.
void Process::wait_until(long long deadline_ms) {
    int status = 0;
    struct rusage usage {};
    for (;;) {
        const pid_t done = wait4(waited(), &status, WNOHANG, &usage);
        if (done == waited() || (done < 0 && errno != EINTR)) {
            break;
        }
        if (now_ms() > deadline_ms) {
            result_.timed_out = true;
            // Under job control the program and its leader are separate processes, and both have
            // to go. The wait after this may block, as SIGKILL cannot be ignored.
            kill(h_.pid, SIGKILL);
            kill(waited(), SIGKILL);
            wait4(waited(), &status, 0, &usage);
            break;
        }
        usleep(2000);
    }
    reaped_ = true;
    // Linux gives ru_maxrss in KiB.
    result_.peak_kib = usage.ru_maxrss;
    drop_emulator_report(result_.out);
    drop_emulator_report(result_.err);
    if (WIFEXITED(status)) {
        result_.exit_status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result_.signal = WTERMSIG(status);
    }
}

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/dostest.XXXXXX";
    // mkdtemp writes the chosen name over the X's, so pattern holds the real path afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    // The error_code form keeps a failed removal from throwing out of a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TempDir::write_file(const std::string& relative, const std::string& content) const {
    const std::filesystem::path target = std::filesystem::path(path_) / relative;
    std::filesystem::create_directories(target.parent_path());
    std::ofstream(target, std::ios::binary) << content;
}

} // namespace e2e
