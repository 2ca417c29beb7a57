#include "dos/host/terminal/output_buffer.h"

#include "dos/host/codepage/utf8.h"
#include "dos/host/process/pending_signal.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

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
        const std::ptrdiff_t written = send(data_.data() + begin_, end_ - begin_);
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

} // namespace dos::host
