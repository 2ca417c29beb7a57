#include "dos/host/terminal/stdin_reader.h"

#include "dos/host/process/pending_signal.h"

#include <io.h>
#include <windows.h>

namespace dos::host {

namespace {
constexpr std::size_t chunk_size = 16 * 1024;
}

// Piped or file input on Windows: a read waits for its bytes, and Ctrl-C
// cuts it short (the control handler cancels it), so the wait has no
// time limit of its own.
ReadStatus StdinReader::fill(int /*timeout_ms*/) {
    if (at_end_) {
        return ReadStatus::EndOfInput;
    }
    if (position_ == buffer_.size()) {
        buffer_.clear();
        position_ = 0;
    }
    if (pending_signal() != 0) {
        return ReadStatus::Signal;
    }
    const std::ptrdiff_t got = read_chunk();
    if (pending_signal() != 0) {
        return ReadStatus::Signal;
    }
    if (got > 0) {
        return ReadStatus::Data;
    }
    // End of file, a pipe whose writer has gone, or an error: no more
    // input will come.
    at_end_ = true;
    return ReadStatus::EndOfInput;
}

std::ptrdiff_t StdinReader::read_chunk() {
    const std::size_t old_size = buffer_.size();
    buffer_.resize(old_size + chunk_size);
    DWORD got = 0;
    const BOOL read = ReadFile(reinterpret_cast<HANDLE>(_get_osfhandle(fd_)),
                               buffer_.data() + old_size, chunk_size, &got, nullptr);
    buffer_.resize(old_size + (read != 0 ? got : 0));
    return read != 0 ? static_cast<std::ptrdiff_t>(got) : -1;
}

void StdinReader::take_queued() {
    // Only a terminal's reader takes the keys queued behind a Ctrl-C; a
    // Windows console's keys are read by typed_line.cpp.
}

} // namespace dos::host
