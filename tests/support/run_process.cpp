/*
 * Runs a program as a child on pipes or on a pseudo-terminal, feeds it input, gathers its output
 * and reports how it ended. The constructor picks the start routine, which forks and leaves the
 * parent's descriptors in in_ and out_; on a terminal both are the same one. The waiting calls and
 * finish add to the same result_.out, so what one has read stays visible to the next. Either
 * finish or the destructor reaps the child, and reaped_ tells the destructor whether that is done.
 */
#include "tests/support/run_process.h"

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

namespace e2e {

namespace {

// The monotonic clock keeps a change of the system time from stretching or cutting a deadline.
long long now_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// In the child: the directory and environment of options, then path run
// after the wrapper's words.
[[noreturn]] void exec_child(const std::string& path, const std::vector<std::string>& args,
                             const ProcessOptions& options) {
    const rlimit no_core{0, 0}; // the signals tried must leave no core files
    setrlimit(RLIMIT_CORE, &no_core);
    if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) {
        _exit(126);
    }
    // Unsetting comes first, so a name in both lists ends up with the value from env.
    for (const auto& name : options.unset) {
        unsetenv(name.c_str());
    }
    for (const auto& [name, value] : options.env) {
        setenv(name.c_str(), value.c_str(), 1);
    }
    // An ignored signal stays ignored across exec, and the Process constructor ignores SIGPIPE, so
    // the program gets the default back here.
    signal(SIGPIPE, SIG_DFL);
    std::vector<std::string> words = options.wrapper;
    words.push_back(path);
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers are taken once words is complete, since a later insertion could move the
    // strings. Wrapper {"env"}, path "/bin/p" and args {"-v"} give env /bin/p -v, with env looked
    // up in PATH.
    for (auto& w : words) {
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

// Appends one read of fd to into; false at its end or on an error.
bool take(int fd, std::string& into) {
    char chunk[65536];
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n > 0) {
        into.append(chunk, static_cast<std::size_t>(n));
        return true;
    }
    // An interrupted or not yet ready read counts as success with nothing added, so callers try
    // again instead of taking it for the end.
    return n < 0 && (errno == EINTR || errno == EAGAIN);
}

// The -1 left behind makes a second call harmless, and poll skips a negative descriptor.
void close_fd(int& fd) {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

// Matches do not overlap: "aa" is counted twice in "aaaa". The wanted text must not be empty, or
// the search would not advance.
std::size_t count_of(const std::string& text, const std::string& wanted) {
    std::size_t n = 0;
    for (std::size_t at = text.find(wanted); at != std::string::npos;
         at = text.find(wanted, at + wanted.size())) {
        ++n;
    }
    return n;
}

bool ends_with(const std::string& text, const std::string& wanted) {
    return text.size() >= wanted.size() &&
           text.compare(text.size() - wanted.size(), wanted.size(), wanted) == 0;
}

} // namespace

bool exited_with(const ProcessResult& result, int code) {
    return !result.timed_out && result.signal == 0 && result.exit_status == code;
}

bool killed_by(const ProcessResult& result, int signo) {
    // The kill at the deadline also leaves SIGKILL in signal; timed_out keeps it from passing for
    // a death of the program's own.
    return !result.timed_out && result.signal == signo;
}

ProcessOptions on_terminal(const std::string& directory) {
    ProcessOptions options;
    options.cwd = directory;
    options.console = Console::Terminal;
    return options;
}

// Opens a throwaway terminal just to read the system's default modes, then clears ONLCR so that a
// line feed reaches the test as it was written, without a carriage return before it.
termios test_modes() {
    int master = -1;
    int slave = -1;
    termios modes{};
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
        tcgetattr(slave, &modes);
        close(master);
        close(slave);
    }
    modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
    return modes;
}

bool same_modes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
           cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

// Replaces the calling process and does not return: a failed execv ends it with status 127. The
// path is used as given, with no search of PATH.
void exec_program(const std::string& path, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    execv(path.c_str(), argv.data());
    _exit(127);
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
    // The dup2 copies made in the child lose the close-on-exec flag, so the program gets
    // descriptors 0 to 2 and none of the other pipe ends, which could hold a stream open.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    pid_ = fork();
    if (pid_ < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid_ == 0) {
        dup2(in[0], 0);
        // Writes to /dev/full fail with ENOSPC, which shows how the program handles a full disk.
        if (options.stdout_mode == Stdout::DevFull) {
            const int full = open("/dev/full", O_WRONLY);
            dup2(full, 1);
        } else {
            dup2(out[1], 1);
        }
        dup2(err[1], 2);
        exec_child(path, args, options);
    }
    // The parent drops the child's ends; with its own copy of a write end open, it would not see
    // the end of the output.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    in_ = in[1];
    out_ = out[0];
    err_ = err[0];
    // With the read end gone, the program's writes to standard output raise SIGPIPE or fail with
    // EPIPE.
    if (options.stdout_mode == Stdout::ClosedPipe) {
        close_fd(out_);
    }
    // A blocking write could hang finish while the program itself waits for its full output pipe
    // to be read.
    fcntl(in_, F_SETFL, O_NONBLOCK);
}

namespace {

volatile sig_atomic_t foreground_asked = 0;

// The session leader of a job-control run: puts the program in a process
// group of its own, tells its id on report, waits for it (making its group
// the foreground when SIGUSR1 asks) and ends as it ended.
[[noreturn]] void lead_job(const std::string& path, const std::vector<std::string>& args,
                           const ProcessOptions& options, int report) {
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    signal(SIGTTOU, SIG_IGN); // a leader in the background still sets the foreground
    // The flags stay zero, without SA_RESTART, so SIGUSR1 breaks off waitpid with EINTR and the
    // loop below can act on the request.
    struct sigaction ask {};
    ask.sa_handler = [](int) { foreground_asked = 1; };
    sigaction(SIGUSR1, &ask, nullptr);
    const pid_t program = fork();
    if (program == 0) {
        setpgid(0, 0);
        if (!options.in_background) {
            tcsetpgrp(0, getpgrp());
        }
        signal(SIGTTOU, SIG_DFL);
        signal(SIGUSR1, SIG_DFL);
        exec_child(path, args, options);
    }
    // Parent and child both set the group, so it exists whichever of them runs first.
    setpgid(program, program);
    if (!options.in_background) {
        tcsetpgrp(0, program);
    }
    // Sent after setpgid, so the group is already there when the reader learns the id.
    [[maybe_unused]] const ssize_t told = write(report, &program, sizeof program);
    close(report);
    int status = 0;
    while (waitpid(program, &status, 0) < 0) {
        if (errno == EINTR && foreground_asked != 0) {
            foreground_asked = 0;
            // The foreground is handed over before SIGCONT; a program continued first could stop
            // again at its next terminal read. The negative id reaches the whole group.
            tcsetpgrp(0, program);
            kill(-program, SIGCONT);
        } else if (errno != EINTR) {
            _exit(126);
        }
    }
    // The leader dies of the same signal, so whoever waits for it sees the program's own end.
    if (WIFSIGNALED(status)) {
        signal(WTERMSIG(status), SIG_DFL);
        raise(WTERMSIG(status));
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 126);
}

} // namespace

void Process::start_on_terminal(const std::string& path, const std::vector<std::string>& args,
                                const ProcessOptions& options) {
    terminal_ = true;
    termios modes = test_modes();
    if (options.terminal_maps_lf) {
        modes.c_oflag |= ONLCR;
    }
    winsize size{24, 80, 0, 0};
    int report[2] = {-1, -1};
    if (options.job_control && pipe2(report, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    // The child waits until the modes before are read: the program may
    // change them as soon as it starts.
    int go[2] = {-1, -1};
    if (pipe2(go, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    int master = -1;
    pid_ = forkpty(&master, nullptr, &modes, &size);
    if (pid_ == 0) {
        close(go[1]);
        char ignored = 0;
        while (read(go[0], &ignored, 1) < 0 && errno == EINTR) {
        }
        if (options.job_control) {
            close(report[0]);
            lead_job(path, args, options, report[1]);
        }
        exec_child(path, args, options);
    }
    if (pid_ < 0) {
        throw std::runtime_error("forkpty failed");
    }
    close(go[0]);
    tcgetattr(master, &before_);
    // No byte is sent: closing the last write end gives the waiting child an end of file. This is
    // why the child closes its own copy of go[1] before reading.
    close(go[1]);
    if (options.job_control) {
        close(report[1]);
        pid_t program = -1;
        if (read(report[0], &program, sizeof program) != sizeof program) {
            program = -1;
        }
        close(report[0]);
        // The forked child is the leader, and pid_ moves on to the program, whose state
        // wait_for_stopped reads.
        leader_ = pid_;
        pid_ = program;
    }
    fcntl(master, F_SETFD, FD_CLOEXEC);
    in_ = master;
    out_ = master;
}

Process::~Process() {
    // The kill comes before the blocking waitpid, which could otherwise wait for a program that
    // does not end.
    if (!reaped_) {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
        }
        if (leader_ > 0) {
            kill(leader_, SIGKILL);
        }
        waitpid(waited(), nullptr, 0);
    }
    // Both members hold the one terminal descriptor, so one is dropped to avoid closing it twice.
    if (terminal_) {
        in_ = -1;
    }
    close_fd(in_);
    close_fd(out_);
    close_fd(err_);
}

// Returns everything gathered since the start, which may be more than n bytes, or fewer at the
// deadline or the end of output.
std::string Process::read_out(std::size_t n, int ms) {
    const long long deadline = now_ms() + ms;
    while (result_.out.size() < n && read_some(deadline)) {
    }
    return result_.out;
}

void Process::close_input() {
    // On a terminal this descriptor also carries the output, so it stays open.
    if (!terminal_) {
        close_fd(in_);
    }
}

// Goes on after a short write and gives up quietly on an error. Output is not read meanwhile;
// type_while_reading does that.
void Process::type(const std::string& keys) {
    std::size_t done = 0;
    while (done < keys.size()) {
        const ssize_t n = write(in_, keys.data() + done, keys.size() - done);
        if (n <= 0) {
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

// The wanted text must stand at the very end of the output, as a prompt does. Text already
// gathered counts, so this can return at once.
bool Process::wait_for(const std::string& wanted, int ms) {
    const long long deadline = now_ms() + ms;
    while (!ends_with(result_.out, wanted)) {
        if (!read_some(deadline)) {
            return ends_with(result_.out, wanted);
        }
    }
    return true;
}

// Counts from the start of the run, not from the call: after one prompt has been seen, ask for 2
// to await the next.
bool Process::wait_for_count(const std::string& wanted, std::size_t times, int ms) {
    const long long deadline = now_ms() + ms;
    while (count_of(result_.out, wanted) < times) {
        if (!read_some(deadline)) {
            return count_of(result_.out, wanted) >= times;
        }
    }
    return true;
}

// Looks at the terminal's modes every 2 ms until the program has turned off line-by-line input
// (ICANON).
bool Process::wait_for_raw(int ms) {
    const long long deadline = now_ms() + ms;
    while ((modes_now().c_lflag & ICANON) != 0) {
        if (now_ms() > deadline) {
            return false;
        }
        usleep(2000);
    }
    return true;
}

void Process::type_while_reading(const std::string& keys, int ms) {
    const long long deadline = now_ms() + ms;
    const int flags = fcntl(in_, F_GETFL);
    // Without blocking, a full terminal queue cannot stop the loop from reading, and reading lets
    // a program stuck on its output take more keys. The old flags are put back at the end.
    fcntl(in_, F_SETFL, flags | O_NONBLOCK);
    std::size_t done = 0;
    while (done < keys.size() && now_ms() < deadline) {
        pollfd p{in_, POLLIN | POLLOUT, 0};
        if (poll(&p, 1, 100) <= 0) {
            continue;
        }
        if ((p.revents & POLLIN) != 0 && !take(in_, result_.out)) {
            break;
        }
        if ((p.revents & POLLOUT) != 0) {
            const ssize_t n = write(in_, keys.data() + done, keys.size() - done);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
            }
        }
    }
    fcntl(in_, F_SETFL, flags);
}

bool Process::wait_for_stopped(bool stopped, int ms) const {
    const long long deadline = now_ms() + ms;
    for (;;) {
        std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
        std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // The command name stands in parentheses and may itself hold spaces or a ')', so the last
        // one is sought. In "42 (a) b) T 1" the state letter is two places after it.
        const std::size_t paren = all.rfind(')');
        const bool is_stopped = paren != std::string::npos && paren + 2 < all.size() &&
                                (all[paren + 2] == 'T' || all[paren + 2] == 't');
        if (is_stopped == stopped) {
            return true;
        }
        if (now_ms() > deadline) {
            return false;
        }
        usleep(2000);
    }
}

void Process::bring_to_foreground() {
    if (leader_ > 0) {
        kill(leader_, SIGUSR1);
    }
}

// Gathers until the time is up or the output ends, so a program that stays open costs the full ms.
const std::string& Process::screen(int ms) {
    const long long deadline = now_ms() + ms;
    while (read_some(deadline)) {
    }
    return result_.out;
}

termios Process::modes_now() const {
    termios now{};
    tcgetattr(in_, &now);
    return now;
}

// One read of standard output within the deadline; false at its end, or
// when the output has closed (EIO on a terminal).
bool Process::read_some(long long deadline_ms) {
    if (out_ < 0) {
        return false;
    }
    const long long left = deadline_ms - now_ms();
    pollfd p{out_, POLLIN, 0};
    // A negative timeout would make poll wait without limit. With 0, a call past the deadline
    // still picks up output that is ready.
    if (poll(&p, 1, left > 0 ? static_cast<int>(left) : 0) <= 0) {
        return false;
    }
    return take(out_, result_.out);
}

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
    while (out_ >= 0 || err_ >= 0) {
        const long long left = deadline - now_ms();
        if (left <= 0) {
            break;
        }
        // Closed streams are -1 here, and poll passes over them with no events.
        pollfd fds[3] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}, {in_, POLLOUT, 0}};
        if (poll(fds, 3, static_cast<int>(left)) < 0 && errno != EINTR) {
            break;
        }
        // A hang-up without data also leads to a read, which finds the end and closes the stream.
        if (fds[0].revents != 0 && !take(out_, result_.out)) {
            close_fd(out_);
        }
        if (fds[1].revents != 0 && !take(err_, result_.err)) {
            close_fd(err_);
        }
        if (in_ >= 0 && fds[2].revents != 0) {
            const ssize_t n = (fds[2].revents & (POLLERR | POLLHUP)) != 0
                                  ? -1
                                  : write(in_, input.data() + written, input.size() - written);
            if (n > 0) {
                written += static_cast<std::size_t>(n);
            }
            // Closing once all is written gives the program its end of input.
            if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == input.size()) {
                close_input();
            }
        }
    }
    close_input();
    // The streams can end before the program does, so its exit is awaited separately, under the
    // same deadline.
    wait_until(deadline);
    return result_;
}

// Reaps the process, killing it at the deadline.
void Process::wait_until(long long deadline_ms) {
    int status = 0;
    for (;;) {
        // Polling without blocking lets the deadline be checked between tries.
        const pid_t done = waitpid(waited(), &status, WNOHANG);
        if (done == waited() || (done < 0 && errno != EINTR)) {
            break;
        }
        if (now_ms() > deadline_ms) {
            result_.timed_out = true;
            kill(pid_, SIGKILL);
            kill(waited(), SIGKILL);
            waitpid(waited(), &status, 0);
            break;
        }
        usleep(2000);
    }
    reaped_ = true;
    if (WIFEXITED(status)) {
        result_.exit_status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result_.signal = WTERMSIG(status);
    }
}

ProcessResult run_process(const std::string& path, const ProcessOptions& options) {
    Process p(path, {}, options);
    return p.finish(options.input, options.timeout_seconds * 1000);
}

ProcessResult run(const std::string& path, const std::vector<std::string>& args,
                  const std::string& input,
                  const std::vector<std::pair<std::string, std::string>>& env,
                  Stdout stdout_mode) {
    ProcessOptions options;
    options.env = env;
    options.stdout_mode = stdout_mode;
    Process p(path, args, options);
    return p.finish(input);
}

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp fills in the X's in place, so pattern then holds
    // the real path.
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/dostest.XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    // The overload with an error code reports a failed removal without throwing, as a destructor
    // must not.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TempDir::write_file(const std::string& relative, const std::string& content) const {
    const std::filesystem::path target = std::filesystem::path(path_) / relative;
    std::filesystem::create_directories(target.parent_path());
    // The temporary stream closes at the end of this statement, so the content is written out
    // before the return.
    std::ofstream(target, std::ios::binary) << content;
}

} // namespace e2e
