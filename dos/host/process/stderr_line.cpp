#include "dos/host/process/stderr_line.h"

#include "dos/host/process/host_process.h"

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

std::string stderr_line(std::string_view program, std::string_view line) {
    std::string text = printable_ascii(program);
    text += ": ";
    text += printable_ascii(line);
    text += '\n';
    return text;
}

void write_to_stderr(const std::string& text) {
    // A line written while the one before it flushes (its write failed)
    // must not flush again.
    static bool flushing = false;
    if (before_line != nullptr && !flushing) {
        flushing = true;
        before_line(before_context);
        flushing = false;
    }
    write_standard_error(text);
}

void report_to_stderr(const std::string& line) {
    write_to_stderr(stderr_line(program_short_name(), line));
}

} // namespace dos::host
