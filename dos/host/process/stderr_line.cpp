#include "dos/host/process/stderr_line.h"

#include "dos/host/process/host_process.h"

namespace dos::host {

namespace {

void (*before_line)(void* context) = nullptr;
void* before_context = nullptr;

// Where the byte at text[i] ends: next to it, or past the whole of a
// U+FFFD that stands for one byte that was no text.
std::size_t byte_end(std::string_view text, std::size_t i, bool from_utf16) {
    constexpr std::string_view replacement = "\xEF\xBF\xBD";
    return from_utf16 && text.substr(i, replacement.size()) == replacement ? i + replacement.size()
                                                                           : i + 1;
}

} // namespace

std::string printable_ascii(std::string_view text) {
    const bool from_utf16 = host_text_from_utf16();
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const std::size_t end = byte_end(text, i, from_utf16);
        shown += byte < 0x20 || byte > 0x7E ? '?' : text[i];
        i = end;
    }
    return shown;
}

std::string_view leading_text(std::string_view text, std::size_t count) {
    const bool from_utf16 = host_text_from_utf16();
    std::size_t end = 0;
    for (std::size_t n = 0; n < count && end < text.size(); ++n) {
        end = byte_end(text, end, from_utf16);
    }
    return text.substr(0, end);
}

// Only the pointer is kept: context must outlive its registration.
void set_before_stderr_line(void (*before)(void* context), void* context) {
    before_line = before;
    before_context = context;
}

std::string stderr_line(std::string_view program, std::string_view line) {
    std::string text = printable_ascii(program);
    text += ": ";
    text += printable_ascii(line);
    // Added after the masking, which would make it "?".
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
