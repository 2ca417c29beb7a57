#include "dos/host/process/stderr_line.h"

#include <cerrno>
#include <unistd.h>

namespace dos::host {

namespace {

void (*before_line)(void* context) = nullptr;
void* before_context = nullptr;

} // namespace

std::string printable_ascii(std::string_view text) {
    std::string shown(text);
    for (char& c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte > 0x7E) {
            c = '?';
        }
    }
    return shown;
}

void set_before_stderr_line(void (*before)(void* context), void* context) {
    before_line = before;
    before_context = context;
}

void report_to_stderr(const std::string& line) {
    // A line written while the one before it flushes (its write failed)
    // must not flush again.
    static bool flushing = false;
    if (before_line != nullptr && !flushing) {
        flushing = true;
        before_line(before_context);
        flushing = false;
    }
    std::string message = printable_ascii(program_invocation_short_name);
    message += ": ";
    message += printable_ascii(line);
    message += '\n';
    [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, message.data(), message.size());
}

} // namespace dos::host
