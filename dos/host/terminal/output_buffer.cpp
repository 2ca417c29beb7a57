#include "dos/host/terminal/output_buffer.h"

#include "dos/host/codepage/utf8.h"
#include "dos/host/process/host_signals.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

namespace dos::host {

void OutputBuffer::put(uint8_t byte) {
    if (end_ == data_.size()) {
        flush();
    }
    data_[end_++] = byte;
    if (end_ == data_.size()) {
        flush();
    }
}

void OutputBuffer::put_long(std::string_view bytes) {
    // Whole runs at a time: as many bytes as the buffer has room for, then
    // a flush once it is full, as byte by byte would.
    const auto* from = reinterpret_cast<const uint8_t*>(bytes.data());
    std::size_t left = bytes.size();
    while (left > 0) {
        if (end_ == data_.size()) {
            flush();
        }
        const std::size_t run = std::min(left, data_.size() - end_);
        std::memcpy(data_.data() + end_, from, run);
        end_ += run;
        from += run;
        left -= run;
        if (end_ == data_.size()) {
            flush();
        }
    }
}

ssize_t OutputBuffer::send(const uint8_t* bytes, std::size_t count) const {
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

void OutputBuffer::flush() {
    // Marked from before the first look at the signals: one that comes
    // after that look cuts the write short.
    const BlockingWrite marked;
    // begin_ moves on with every write, so a flush started from the
    // signalled hook carries on where this one stands.
    while (begin_ < end_) {
        // A signal that cut the last write short, or came while it waited,
        // is acted on before the next write can wait again.
        if (pending_signal() != 0 && hooks_.signalled != nullptr) {
            hooks_.signalled(hooks_.context);
        }
        const ssize_t written = send(data_.data() + begin_, end_ - begin_);
        if (written > 0) {
            begin_ += static_cast<std::size_t>(written);
            continue;
        }
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            wait_for_room();
            continue;
        }
        const int error = written < 0 ? errno : EIO;
        reset();
        hooks_.failed(hooks_.context, error);
    }
    reset();
}

std::size_t OutputBuffer::line_start() const {
    std::size_t from = end_;
    while (from > 0 && data_[from - 1] != '\r' && data_[from - 1] != '\n') {
        --from;
    }
    return from;
}

int OutputBuffer::column() const {
    // A CR or LF starts the column again wherever it was, so only the bytes
    // after the last of them count.
    const std::size_t from = line_start();
    const int start = from == 0 ? start_column_ : 0;
    if (utf8_) {
        return utf8_column_after(start, data_.data() + from, end_ - from);
    }
    return column_after(start, data_.data() + from, end_ - from);
}

std::string OutputBuffer::line_text() const {
    const std::size_t from = line_start();
    std::string line = from == 0 ? line_before_ : std::string();
    line.append(reinterpret_cast<const char*>(data_.data() + from), end_ - from);
    if (line.size() > kept_line_size) {
        line.erase(0, line.size() - kept_line_size);
    }
    return line;
}

void OutputBuffer::reset() {
    start_column_ = column();
    line_before_ = line_text();
    begin_ = end_ = 0;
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
        const ssize_t written = send(data_.data() + begin_, chunk);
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
