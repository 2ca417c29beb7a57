#include "dos/host/process/posix/host_signals.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

namespace dos::host {

namespace detail {
volatile std::sig_atomic_t noted_signal = 0;
volatile std::sig_atomic_t writing = 0;
} // namespace detail

namespace {

using detail::noted_signal;

volatile std::sig_atomic_t continued = 0;
// Made on first use; the handlers read wake_write_fd, published last.
volatile std::sig_atomic_t wake_read_fd = -1;
volatile std::sig_atomic_t wake_write_fd = -1;
SignalledTerminal* terminal = nullptr;
timer_t cutter{};
bool have_cutter = false;

// The signals that end the process and come from outside it, beside the
// real-time ones.
constexpr int ending_signals[] = {SIGHUP,    SIGINT,  SIGQUIT, SIGPIPE, SIGALRM,
                                  SIGTERM,   SIGUSR1, SIGUSR2, SIGPOLL, SIGPROF,
                                  SIGVTALRM, SIGXCPU, SIGXFSZ, SIGPWR,  SIGSTKFLT};
// The faults: taken only where nothing else (a sanitizer) has them.
constexpr int fault_signals[] = {SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGSEGV, SIGSYS};
constexpr int stop_signals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

void wake() {
    const int fd = wake_write_fd;
    if (fd >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t ignored = ::write(fd, &byte, 1);
    }
}

void note_signal(int signo) {
    const int saved_errno = errno;
    noted_signal = signo;
    wake();
    if (detail::writing != 0 && have_cutter) {
        constexpr itimerspec every_10ms{{0, 10000000}, {0, 10000000}};
        ::timer_settime(cutter, 0, &every_10ms, nullptr);
    }
    errno = saved_errno;
}

// The cutter's signal: it only interrupts.
void cut(int) {}

void make_cutter() {
    struct sigaction action {};
    action.sa_handler = cut;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART
    ::sigaction(SIGURG, &action, nullptr);
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGURG;
    have_cutter = ::timer_create(CLOCK_MONOTONIC, &event, &cutter) == 0;
}

void end_by_fault(int signo) {
    if (terminal != nullptr) {
        terminal->suspend();
    }
    end_by_signal(signo);
}

// The user's modes back, then the stop itself by the default action; the
// process goes on here once continued.
void stop_for(int signo) {
    const int saved_errno = errno;
    if (terminal != nullptr) {
        terminal->suspend();
    }
    struct sigaction ours {};
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    ::sigaction(signo, &stop, &ours);
    sigset_t only{};
    sigset_t before{};
    sigemptyset(&only);
    sigaddset(&only, signo);
    ::sigprocmask(SIG_UNBLOCK, &only, &before);
    ::raise(signo);
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    ::sigaction(signo, &ours, nullptr);
    // A process group with no parent in the session is not stopped: the
    // program's mode comes back at once. After a real stop SIGCONT, held
    // until now, does the same.
    if (terminal != nullptr) {
        terminal->resume();
    }
    errno = saved_errno;
}

void resume_after_stop(int) {
    const int saved_errno = errno;
    if (terminal != nullptr) {
        terminal->resume();
    }
    continued = 1;
    wake();
    errno = saved_errno;
}

// Above the standard descriptors: a program started with one of them
// closed must not find the wake-up pipe in its place. The copy keeps the
// pipe's non-blocking mode and is closed on exec too. Returns the
// descriptor to use.
int above_standard(int fd) {
    constexpr int first_free = 3;
    if (fd < first_free) {
        const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, first_free);
        if (moved >= 0) {
            ::close(fd);
            fd = moved;
        }
    }
    return fd;
}

// Once: a process out of descriptors goes on without it, as it would
// have from the start.
void make_wake_pipe() {
    static bool tried = false;
    if (tried) {
        return;
    }
    tried = true;
    int fds[2];
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
        wake_read_fd = above_standard(fds[0]);
        wake_write_fd = above_standard(fds[1]);
    }
}

void add_job_signals(sigset_t& set) {
    for (int signo : {SIGTSTP, SIGTTIN, SIGTTOU, SIGCONT}) {
        sigaddset(&set, signo);
    }
}

// Every signal held back while it lives: a signal sent while the handlers
// go in waits until they are all in, and one whose ignoring is put back
// meanwhile is dropped, as if it had come to the ignoring process.
class AllSignalsHeld {
  public:
    AllSignalsHeld() {
        sigset_t all;
        sigfillset(&all);
        ::sigprocmask(SIG_BLOCK, &all, &before_);
    }
    ~AllSignalsHeld() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }
    AllSignalsHeld(const AllSignalsHeld&) = delete;
    AllSignalsHeld& operator=(const AllSignalsHeld&) = delete;

  private:
    sigset_t before_{};
};

// Installs handler for signo unless the signal is ignored (or, with
// only_over_default, has any handler of its own). One call installs it and
// reads what was there, and only a signal that keeps its own is given it
// back: the callers hold every signal meanwhile (AllSignalsHeld).
void take_signal(int signo, void (*handler)(int), bool only_over_default) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    add_job_signals(action.sa_mask);
    action.sa_flags = 0;
    struct sigaction previous {};
    ::sigaction(signo, &action, &previous);
    if (previous.sa_handler == SIG_IGN || (only_over_default && previous.sa_handler != SIG_DFL)) {
        ::sigaction(signo, &previous, nullptr);
    }
}

} // namespace

void install_signal_handlers() {
    const AllSignalsHeld held;
    for (int signo : ending_signals) {
        take_signal(signo, note_signal, false);
    }
    for (int signo = SIGRTMIN; signo <= SIGRTMAX; ++signo) {
        take_signal(signo, note_signal, false);
    }
    make_cutter();
}

void install_terminal_signal_handlers(SignalledTerminal& terminal_modes) {
    const AllSignalsHeld held;
    terminal = &terminal_modes;
    for (int signo : fault_signals) {
        take_signal(signo, end_by_fault, true);
    }
    for (int signo : stop_signals) {
        take_signal(signo, stop_for, false);
    }
    take_signal(SIGCONT, resume_after_stop, false);
}

bool take_continued() {
    const bool was = continued != 0;
    continued = 0;
    return was;
}

int signal_wake_fd() {
    if (wake_read_fd < 0) {
        make_wake_pipe();
    }
    return wake_read_fd;
}

void drain_signal_wake() {
    char bytes[64];
    const int fd = wake_read_fd;
    while (fd >= 0 && ::read(fd, bytes, sizeof bytes) > 0) {
    }
}

void end_by_signal(int signo) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signo, &action, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signo);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(signo);
    // Only if the signal could not end the process.
    ::_exit(128 + signo);
}

void end_by_closed_pipe() {
    end_by_signal(SIGPIPE);
}

JobSignalsHeld::JobSignalsHeld() {
    sigset_t set;
    sigemptyset(&set);
    add_job_signals(set);
    ::sigprocmask(SIG_BLOCK, &set, &before_);
}

JobSignalsHeld::~JobSignalsHeld() {
    ::sigprocmask(SIG_SETMASK, &before_, nullptr);
}

} // namespace dos::host
