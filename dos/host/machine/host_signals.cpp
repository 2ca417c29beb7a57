#include "dos/host/machine/host_signals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

namespace dos::host {

namespace detail {
volatile std::sig_atomic_t noted_signal = 0;
} // namespace detail

namespace {

using detail::noted_signal;

int wake_read_fd = -1;
int wake_write_fd = -1;

void note_signal(int signo) {
    const int saved_errno = errno;
    noted_signal = signo;
    if (wake_write_fd >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t ignored = ::write(wake_write_fd, &byte, 1);
    }
    errno = saved_errno;
}

// Non-blocking, closed on exec, and above the standard descriptors: a
// program started with one of them closed must not find the wake-up pipe
// in its place. Returns the descriptor to use.
int set_flags(int fd) {
    constexpr int first_free = 3;
    if (fd < first_free) {
        const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, first_free);
        if (moved >= 0) {
            ::close(fd);
            fd = moved;
        }
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    return fd;
}

} // namespace

void install_signal_handlers() {
    int fds[2];
    if (::pipe(fds) == 0) {
        wake_read_fd = set_flags(fds[0]);
        wake_write_fd = set_flags(fds[1]);
    }
    struct sigaction action {};
    action.sa_handler = note_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    for (int signo : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction previous {};
        ::sigaction(signo, nullptr, &previous);
        // A signal the parent told us to ignore stays ignored, as with any
        // Unix tool started in the background.
        if (previous.sa_handler != SIG_IGN) {
            ::sigaction(signo, &action, nullptr);
        }
    }
}

int signal_wake_fd() {
    return wake_read_fd;
}

void drain_signal_wake() {
    char bytes[64];
    while (wake_read_fd >= 0 && ::read(wake_read_fd, bytes, sizeof bytes) > 0) {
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

} // namespace dos::host
