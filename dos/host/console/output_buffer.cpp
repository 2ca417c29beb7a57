#include "dos/host/console/output_buffer.h"

#include "dos/host/codepage/utf8.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <poll.h>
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

void OutputBuffer::flush() {
    // begin_ moves on with every write, so a flush started from the
    // interrupted hook carries on where this one stands.
    while (begin_ < end_) {
        const ssize_t written = ::write(fd_, data_.data() + begin_, end_ - begin_);
        if (written > 0) {
            begin_ += static_cast<std::size_t>(written);
            continue;
        }
        if (written < 0 && errno == EINTR) {
            if (hooks_.interrupted != nullptr) {
                hooks_.interrupted();
            }
            continue;
        }
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd_, POLLOUT, 0};
            ::poll(&p, 1, -1);
            continue;
        }
        const int error = written < 0 ? errno : EIO;
        reset();
        hooks_.failed(error);
    }
    reset();
}

int OutputBuffer::column() const {
    // A CR or LF starts the column again wherever it was, so only the bytes
    // after the last of them count.
    std::size_t from = end_;
    while (from > 0 && data_[from - 1] != '\r' && data_[from - 1] != '\n') {
        --from;
    }
    const int start = from == 0 ? start_column_ : 0;
    if (utf8_) {
        return utf8_column_after(start, data_.data() + from, end_ - from);
    }
    return column_after(start, data_.data() + from, end_ - from);
}

void OutputBuffer::reset() {
    start_column_ = column();
    begin_ = end_ = 0;
}

namespace {

long long monotonic_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

} // namespace

bool OutputBuffer::flush_for(int timeout_ms) {
    const long long deadline = monotonic_ms() + timeout_ms;
    while (begin_ < end_) {
        const long long left = deadline - monotonic_ms();
        pollfd p{fd_, POLLOUT, 0};
        if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) == 0) {
            break;
        }
        if ((p.revents & POLLOUT) == 0) {
            break; // closed or failed: nothing more can go out
        }
        // Room for PIPE_BUF bytes is what POLLOUT promises on a pipe, so a
        // write of no more than that does not block.
        const std::size_t chunk = std::min<std::size_t>(end_ - begin_, PIPE_BUF);
        const ssize_t written = ::write(fd_, data_.data() + begin_, chunk);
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
