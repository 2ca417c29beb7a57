/*
 * Runs the program on a new pseudo-terminal whose master side serves as both keyboard and screen.
 * start_on_terminal forks a child that waits on a pipe until the terminal's first modes are saved,
 * then runs the program directly or under a session leader that handles job control. The other
 * calls type keys, watch modes and stops, or signal the leader. in and out are the same descriptor
 * here, so whatever closes or changes one affects both.
 */
#include "tests/support/run_process.h"

#include "tests/support/posix/process_detail.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// The pseudo-terminal side of Process.
namespace e2e {

using detail::exec_child;
using detail::now_ms;
using detail::take;

namespace {

// Set in the signal handler and read in the wait loop, hence the type.
volatile sig_atomic_t foreground_asked = 0;

// The session leader of a job-control run: puts the program in a process
// group of its own, tells its id on report, waits for it (making its group
// the foreground when SIGUSR1 asks) and ends as it ended.
[[noreturn]] void lead_job(const std::string& path, const std::vector<std::string>& args,
                           const ProcessOptions& options, int report) {
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    signal(SIGTTOU, SIG_IGN); // a leader in the background still sets the foreground
    // Standard output is the terminal, whatever standard input is.
    constexpr int terminal = 1;
    // No SA_RESTART among the flags: SIGUSR1 must interrupt waitpid with EINTR, or the request
    // would wait until the program ends.
    struct sigaction ask {};
    ask.sa_handler = [](int) { foreground_asked = 1; };
    sigaction(SIGUSR1, &ask, nullptr);
    const pid_t program = fork();
    if (program == 0) {
        // Parent and child both set the group, and both set the foreground, so it is done
        // whichever of them runs first.
        setpgid(0, 0);
        if (!options.in_background) {
            tcsetpgrp(terminal, getpgrp());
        }
        // SIGTTOU had to stay ignored for tcsetpgrp above, called from a background group; the
        // program must not inherit that.
        signal(SIGTTOU, SIG_DFL);
        signal(SIGUSR1, SIG_DFL);
        exec_child(path, args, options);
    }
    setpgid(program, program);
    if (!options.in_background) {
        tcsetpgrp(terminal, program);
    }
    [[maybe_unused]] const ssize_t told = write(report, &program, sizeof program);
    close(report);
    int status = 0;
    // Without WUNTRACED a stopped program does not end this wait.
    while (waitpid(program, &status, 0) < 0) {
        if (errno == EINTR && foreground_asked != 0) {
            foreground_asked = 0;
            tcsetpgrp(terminal, program);
            // The negative id reaches the whole group, so helpers the program started continue as
            // well.
            kill(-program, SIGCONT);
        } else if (errno != EINTR) {
            _exit(126);
        }
    }
    if (WIFSIGNALED(status)) {
        // Dying of the same signal lets the test see the program's own end through the leader; 126
        // below covers a signal that did not end it.
        signal(WTERMSIG(status), SIG_DFL);
        raise(WTERMSIG(status));
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 126);
}

} // namespace

// Takes the modes a new terminal has and turns ONLCR off, so a lone LF written by the program
// reaches the test as LF, not as CR LF.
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

// Compares field by field, because the structure may hold padding bytes of no meaning.
bool same_modes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
           cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

// Does nothing unless input_from_pipe opened this pipe. A failed write ends it silently, as when
// the program no longer reads.
void Process::write_input(const std::string& bytes) {
    std::size_t done = 0;
    while (h_.piped_in >= 0 && done < bytes.size()) {
        const ssize_t n = write(h_.piped_in, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

// Reads nothing meanwhile, so long input to a program that echoes belongs in type_while_reading.
void Process::type(const std::string& keys) {
    std::size_t done = 0;
    while (done < keys.size()) {
        const ssize_t n = write(h_.in, keys.data() + done, keys.size() - done);
        if (n <= 0) {
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

// Takes the clearing of ICANON, line-by-line input, as the sign that the program reads single
// keys.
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

// Empties the screen side between writes, since a program stuck on unread output would stop taking
// keys. Keys not sent by the deadline are dropped.
void Process::type_while_reading(const std::string& keys, int ms) {
    const long long deadline = now_ms() + ms;
    const int flags = fcntl(h_.in, F_GETFL);
    fcntl(h_.in, F_SETFL, flags | O_NONBLOCK);
    std::size_t done = 0;
    while (done < keys.size() && now_ms() < deadline) {
        pollfd p{h_.in, POLLIN | POLLOUT, 0};
        // Waits at most 100 ms at a time, so the deadline is checked even when nothing moves.
        if (poll(&p, 1, 100) <= 0) {
            continue;
        }
        if ((p.revents & POLLIN) != 0 && !take(h_.in, result_.out)) {
            break;
        }
        if ((p.revents & POLLOUT) != 0) {
            const ssize_t n = write(h_.in, keys.data() + done, keys.size() - done);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
            }
        }
    }
    // type and the other calls on this descriptor count on the earlier, blocking state.
    fcntl(h_.in, F_SETFL, flags);
}

bool Process::wait_for_stopped(bool stopped, int ms) const {
    const long long deadline = now_ms() + ms;
    for (;;) {
        std::ifstream stat("/proc/" + std::to_string(h_.pid) + "/stat");
        std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // The program's name stands in parentheses and may hold ")" itself, so the last one
        // counts: in "42 (a) b) T 1" the state is the T two places on. A process that is gone
        // leaves no text and counts as not stopped.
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

// The leader does the work, as it belongs to the terminal's session; without job control nothing
// happens.
void Process::bring_to_foreground() {
    if (h_.leader > 0) {
        kill(h_.leader, SIGUSR1);
    }
}

// Closing the master side hangs the terminal up. Both copies of the number are cleared so that no
// later call uses it.
void Process::hang_up() {
    if (terminal_ && h_.in >= 0) {
        close(h_.in);
        h_.in = -1;
        h_.out = -1;
    }
}

void Process::set_modes(const termios& modes) {
    tcsetattr(h_.in, TCSANOW, &modes);
}

termios Process::modes_now() const {
    termios now{};
    tcgetattr(h_.in, &now);
    return now;
}

namespace {

// The pipes a run on a terminal opens before the fork: go lets the child
// start, piped is its standard input (with input_from_pipe), report tells
// the program's id (with job control).
struct TerminalPipes {
    int go[2] = {-1, -1};
    int piped[2] = {-1, -1};
    int report[2] = {-1, -1};
};

void open_pipe(int (&fds)[2], bool wanted) {
    // Close-on-exec keeps these pipes away from the program itself.
    if (wanted && pipe2(fds, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
}

// The child of forkpty: waits until the modes before are read (the program
// may change them as soon as it starts), then runs the program, with job
// control under a session leader.
[[noreturn]] void start_terminal_child(const std::string& path,
                                       const std::vector<std::string>& args,
                                       const ProcessOptions& options, TerminalPipes& pipes) {
    // The parent gives the start by closing its end, not by writing, so the child's own copy must
    // go first or the read would never return.
    close(pipes.go[1]);
    char ignored = 0;
    while (read(pipes.go[0], &ignored, 1) < 0 && errno == EINTR) {
    }
    if (options.input_from_pipe) {
        // The session leader never execs: its copy of the writing end
        // would keep the pipe from ending.
        close(pipes.piped[1]);
        // Output and errors stay on the terminal; only standard input is replaced.
        dup2(pipes.piped[0], 0);
    }
    if (options.job_control) {
        close(pipes.report[0]);
        lead_job(path, args, options, pipes.report[1]);
    }
    exec_child(path, args, options);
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
    TerminalPipes pipes;
    open_pipe(pipes.report, options.job_control);
    open_pipe(pipes.go, true);
    open_pipe(pipes.piped, options.input_from_pipe);
    int master = -1;
    // The child gets a session of its own, with the terminal as its controlling terminal and
    // standard streams.
    h_.pid = forkpty(&master, nullptr, &modes, &size);
    if (h_.pid == 0) {
        start_terminal_child(path, args, options, pipes);
    }
    if (h_.pid < 0) {
        throw std::runtime_error("forkpty failed");
    }
    close(pipes.go[0]);
    if (options.input_from_pipe) {
        close(pipes.piped[0]);
        h_.piped_in = pipes.piped[1];
    }
    // Must come before go is closed: from then on the program may change the modes.
    tcgetattr(master, &h_.before);
    close(pipes.go[1]);
    if (options.job_control) {
        close(pipes.report[1]);
        pid_t program = -1;
        // A leader that ends without reporting closes the pipe, the read comes up short, and the
        // id -1 makes started() false.
        if (read(pipes.report[0], &program, sizeof program) != sizeof program) {
            program = -1;
        }
        close(pipes.report[0]);
        // forkpty returned the leader's id; the program's own replaces it in pid, and waited()
        // then picks the leader.
        h_.leader = h_.pid;
        h_.pid = program;
    }
    // A program started later must not inherit the master side, or hang_up would not be the last
    // close.
    fcntl(master, F_SETFD, FD_CLOEXEC);
    h_.in = master;
    h_.out = master;
}

} // namespace e2e
