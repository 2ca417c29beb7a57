#include "dos/host/terminal/stdin_reader.h"

#include "dos/host/process/posix/host_signals.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace dos::host {

namespace {
constexpr std::size_t chunk_size = 16 * 1024;
}

ReadStatus StdinReader::fill(int timeout_ms) {
    if (at_end_) {
        return ReadStatus::EndOfInput;
    }
    if (position_ == buffer_.size()) {
        buffer_.clear();
        position_ = 0;
    }
    // Made before the first look at the signals: one noted after that look
    // wakes the wait.
    const int wake = signal_wake_fd();
    for (;;) {
        if (pending_signal() != 0) {
            return ReadStatus::Signal;
        }
        if (take_continued()) {
            return ReadStatus::Continued;
        }
        pollfd fds[2] = {{fd_, POLLIN, 0}, {wake, POLLIN, 0}};
        const int ready = ::poll(fds, wake >= 0 ? 2 : 1, timeout_ms);
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            at_end_ = true;
            return ReadStatus::EndOfInput;
        }
        if (ready == 0) {
            return ReadStatus::TimedOut;
        }
        // A signal that came as the wait ended is acted on before the input
        // that came with it.
        if (pending_signal() != 0) {
            return ReadStatus::Signal;
        }
        if (fds[1].revents != 0) {
            drain_signal_wake();
            continue;
        }
        const std::ptrdiff_t got = read_chunk();
        if (got > 0) {
            return ReadStatus::Data;
        }
        if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
            continue;
        }
        // End of file, or an error (a hung-up terminal gives EIO): either
        // way no more input will come.
        at_end_ = true;
        return ReadStatus::EndOfInput;
    }
}

std::ptrdiff_t StdinReader::read_chunk() {
    const std::size_t old_size = buffer_.size();
    buffer_.resize(old_size + chunk_size);
    const ssize_t got = ::read(fd_, buffer_.data() + old_size, chunk_size);
    buffer_.resize(old_size + (got > 0 ? static_cast<std::size_t>(got) : 0));
    return got;
}

void StdinReader::take_queued() {
    pollfd p{fd_, POLLIN, 0};
    while (!at_end_ && ::poll(&p, 1, 0) == 1 && (p.revents & POLLIN) != 0 && read_chunk() > 0) {
    }
}

} // namespace dos::host
