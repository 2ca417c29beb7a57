#include "dos/host/terminal/output_buffer.h"

#include "dos/host/codepage/codepage.h"
#include "dos/host/process/windows/system_error.h"
#include "dos/host/terminal/console_text.h"

#include <atomic>
#include <cerrno>
#include <io.h>
#include <thread>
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

// While it lives, a thread that cancels the owner's blocked write once
// timeout_ms have passed.
class WriteDeadline {
  public:
    explicit WriteDeadline(int timeout_ms)
        : stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)), owner_(current_thread()) {
        if (stop_ != nullptr && owner_ != nullptr) {
            watcher_ = std::thread([this, timeout_ms] { watch(timeout_ms); });
        }
    }
    ~WriteDeadline() {
        if (watcher_.joinable()) {
            SetEvent(stop_);
            watcher_.join();
        }
        if (owner_ != nullptr) {
            CloseHandle(owner_);
        }
        if (stop_ != nullptr) {
            CloseHandle(stop_);
        }
    }
    WriteDeadline(const WriteDeadline&) = delete;
    WriteDeadline& operator=(const WriteDeadline&) = delete;

    bool passed() const { return passed_.load(); }

  private:
    static HANDLE current_thread() {
        HANDLE self = nullptr;
        DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &self, 0,
                        FALSE, DUPLICATE_SAME_ACCESS);
        return self;
    }
    void watch(int timeout_ms) {
        if (WaitForSingleObject(stop_, static_cast<DWORD>(timeout_ms < 0 ? 0 : timeout_ms)) !=
            WAIT_TIMEOUT) {
            return;
        }
        passed_ = true;
        do {
            CancelSynchronousIo(owner_);
        } while (WaitForSingleObject(stop_, 10) == WAIT_TIMEOUT);
    }

    HANDLE stop_;
    HANDLE owner_;
    std::atomic<bool> passed_{false};
    std::thread watcher_;
};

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

bool OutputBuffer::flush_for(int timeout_ms) {
    // A write that still blocks at the deadline is cancelled by a watcher,
    // every 10 ms from then on (a cancel that comes between two writes
    // cancels nothing).
    const WriteDeadline deadline(timeout_ms);
    while (begin_ < end_ && !deadline.passed()) {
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
