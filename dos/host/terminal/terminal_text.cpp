/*
 * Turns output bytes into the locale's characters and typed bytes into keys, both through one
 * charset built only when a descriptor is a terminal. A direction without a terminal keeps a null
 * pointer, and its bytes bypass the charset.
 */
#include "dos/host/terminal/terminal_text.h"

#include "dos/host/codepage/codepage.h"

namespace dos::host {

TerminalText::TerminalText(int input_fd, int output_fd) {
    // The code page is chosen at start, so that a warning about the
    // setting comes first.
    const CodePageTable& page = code_page();
    const bool screen = is_text_terminal(output_fd);
    const bool keyboard = is_text_terminal(input_fd);
    if (screen || keyboard) {
        charset_.emplace(page, locale_codeset());
        screen_ = screen ? &*charset_ : nullptr;
        keyboard_ = keyboard ? &*charset_ : nullptr;
    }
}

// Needs screen_ to be set; screen() checks that before calling.
std::string_view TerminalText::convert(std::string_view bytes) {
    std::size_t plain = 0;
    while (plain < bytes.size() && static_cast<uint8_t>(bytes[plain]) < 0x80) {
        ++plain;
    }
    // Pure ASCII comes back uncopied, so this view lasts only as long as the caller's bytes.
    if (plain == bytes.size()) {
        return bytes;
    }
    // For 41h 82h 42h, the prefix 41h is copied whole and only 82h goes through shown().
    converted_.assign(bytes.substr(0, plain));
    for (std::size_t i = plain; i < bytes.size(); ++i) {
        const auto b = static_cast<uint8_t>(bytes[i]);
        if (b < 0x80) {
            converted_ += static_cast<char>(b);
        } else {
            converted_ += screen_->shown(b);
        }
    }
    return converted_;
}

DecodedKey TerminalText::decode(const uint8_t* bytes, std::size_t n, bool complete) const {
    if (n == 0 || bytes[0] < 0x80 || keyboard_ == nullptr) {
        return decode_key(bytes, n, complete);
    }
    const TypedChar typed = keyboard_->typed(bytes, n, complete);
    switch (typed.status) {
    case TypedStatus::Byte:
        return {Key{KeyName::Byte, typed.byte}, typed.used};
    case TypedStatus::Refused:
        return {Key{KeyName::Refused, 0}, typed.used};
    case TypedStatus::More:
        break;
    }
    // With used 0, press_keys consumes nothing and waits for the character's remaining bytes.
    return {Key{KeyName::Unknown, 0}, 0};
}

} // namespace dos::host
