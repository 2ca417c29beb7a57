#include "dos/host/terminal/output_buffer.h"

#include "dos/host/process/posix/host_signals.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <poll.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

namespace dos::host {

std::ptrdiff_t OutputBuffer::send(const uint8_t* bytes, std::size_t count) const {
    return ::write(fd_, bytes, count);
}

void OutputBuffer::wait_for_room() const {
    // The wake-up pipe is made here, when a write first has to wait, not for
    // every run: a signal noted before it is made wakes nothing, but the
    // flush is marked as a blocking write, so the cutter cuts this wait short
    // and the flush acts on the signal. (Without a cutter, which only a
    // failed timer_create leaves, a write that blocks has the same gap.)
    const int wake = signal_wake_fd();
    pollfd fds[2] = {{fd_, POLLOUT, 0}, {wake, POLLIN, 0}};
    if (::poll(fds, wake >= 0 ? 2 : 1, -1) > 0 && fds[1].revents != 0) {
        // Woken by a signal that asks for nothing here: the wake-up is used.
        drain_signal_wake();
    }
}

namespace {

long long monotonic_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// While it lives, SIGALRM comes every 10 ms and only interrupts: a write
// that POLLOUT let through and that still blocks (a terminal promises room
// for one byte only) is cut short within that time. Repeated, so that one
// that comes just before the write does not leave it blocked.
class WriteCutter {
  public:
    WriteCutter() {
        struct sigaction cut {};
        cut.sa_handler = [](int) {};
        sigemptyset(&cut.sa_mask);
        cut.sa_flags = 0; // no SA_RESTART
        ::sigaction(SIGALRM, &cut, &action_before_);
        sigset_t alarm{};
        sigemptyset(&alarm);
        sigaddset(&alarm, SIGALRM);
        ::sigprocmask(SIG_UNBLOCK, &alarm, &mask_before_);
        constexpr itimerval every_10ms{{0, 10000}, {0, 10000}};
        ::setitimer(ITIMER_REAL, &every_10ms, &timer_before_);
    }
    ~WriteCutter() {
        ::setitimer(ITIMER_REAL, &timer_before_, nullptr);
        ::sigprocmask(SIG_SETMASK, &mask_before_, nullptr);
        ::sigaction(SIGALRM, &action_before_, nullptr);
    }
    WriteCutter(const WriteCutter&) = delete;
    WriteCutter& operator=(const WriteCutter&) = delete;

  private:
    struct sigaction action_before_ {};
    sigset_t mask_before_{};
    itimerval timer_before_{};
};

} // namespace

bool OutputBuffer::flush_for(int timeout_ms) {
    const long long deadline = monotonic_ms() + timeout_ms;
    const WriteCutter cutter;
    while (begin_ < end_) {
        const long long left = deadline - monotonic_ms();
        pollfd p{fd_, POLLOUT, 0};
        const int ready = left <= 0 ? 0 : ::poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            break;
        }
        if ((p.revents & POLLOUT) == 0) {
            break; // closed or failed: nothing more can go out
        }
        // Room for PIPE_BUF bytes is what POLLOUT promises on a pipe, so a
        // write of no more than that does not block there.
        const std::size_t chunk = std::min<std::size_t>(end_ - begin_, PIPE_BUF);
        const std::ptrdiff_t written = send(data_.data() + begin_, chunk);
        if (written > 0) {
            begin_ += static_cast<std::size_t>(written);
        } else if (written < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
            break;
        }
    }
    const bool all_out = begin_ == end_;
    reset();
    return all_out;
}

} // namespace dos::host
