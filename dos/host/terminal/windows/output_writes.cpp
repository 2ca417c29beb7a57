#include "dos/host/terminal/output_buffer.h"

#include "dos/host/codepage/codepage.h"
#include "dos/host/process/windows/system_error.h"
#include "dos/host/terminal/console_text.h"

#include <cerrno>
#include <io.h>
#include <windows.h>

namespace dos::host {

namespace {

// A console is given the DOS bytes as their characters in the code page,
// in UTF-16, whatever its own code page; all of them or none.
std::ptrdiff_t write_console(HANDLE console, const uint8_t* bytes, std::size_t count) {
    const std::u16string text =
        console_text(code_page(), std::string_view(reinterpret_cast<const char*>(bytes), count));
    std::size_t done = 0;
    while (done < text.size()) {
        DWORD written = 0;
        if (WriteConsoleW(console, reinterpret_cast<const wchar_t*>(text.data() + done),
                          static_cast<DWORD>(text.size() - done), &written, nullptr) == 0) {
            errno = errno_of(GetLastError());
            return -1;
        }
        done += written;
    }
    return static_cast<std::ptrdiff_t>(count);
}

} // namespace

std::ptrdiff_t OutputBuffer::send(const uint8_t* bytes, std::size_t count) const {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd_));
    DWORD modes = 0;
    if (GetConsoleMode(handle, &modes) != 0) {
        return write_console(handle, bytes, count);
    }
    // A pipe or a file: the bytes as they are, with no text mode between.
    DWORD written = 0;
    if (WriteFile(handle, bytes, static_cast<DWORD>(count), &written, nullptr) == 0) {
        errno = errno_of(GetLastError());
        return -1;
    }
    return static_cast<std::ptrdiff_t>(written);
}

void OutputBuffer::wait_for_room() const {
    // A write on Windows waits for room itself: it never gives EAGAIN.
}

bool OutputBuffer::flush_for(int /*timeout_ms*/) {
    // Windows has no write that gives way after a time: what is left goes
    // out as a flush would, without the hooks.
    while (begin_ < end_) {
        const std::ptrdiff_t written = send(data_.data() + begin_, end_ - begin_);
        if (written <= 0) {
            break;
        }
        begin_ += static_cast<std::size_t>(written);
    }
    const bool all_out = begin_ == end_;
    reset();
    return all_out;
}

} // namespace dos::host
