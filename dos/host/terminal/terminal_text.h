// The console's text at a terminal: DOS bytes from 80h are shown as the
// code page's characters in the locale's character set, and a typed
// character is taken as its code-page byte. Output that goes to a pipe or
// a file keeps the DOS bytes as they are; so does piped input.
#pragma once

#include "dos/host/codepage/terminal_charset.h"
#include "dos/host/terminal/key_decoder.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dos::host {

// Whether fd is a terminal that is sent and sends text in the locale's
// character set; each platform's folder says. (A Windows console is not:
// it is given its text through the console's own calls.)
bool is_text_terminal(int fd);

class TerminalText {
  public:
    // Looks at the two descriptors once: the locale is read only when one
    // of them is a terminal.
    TerminalText(int input_fd, int output_fd);
    // It points into itself.
    TerminalText(const TerminalText&) = delete;
    TerminalText& operator=(const TerminalText&) = delete;

    // True when the screen gets UTF-8, where a character may be several bytes.
    bool utf8_screen() const { return screen_ != nullptr && screen_->utf8(); }

    // bytes as the output is to get them; a conversion is valid until the
    // next call.
    std::string_view screen(std::string_view bytes) {
        return screen_ == nullptr ? bytes : convert(bytes);
    }
    // The same for one byte.
    std::string_view screen(const uint8_t& byte) {
        const std::string_view one(reinterpret_cast<const char*>(&byte), 1);
        return screen_ == nullptr || byte < 0x80 ? one : screen_->shown(byte);
    }

    // The first key of the typed bytes[0..n), as decode_key gives it, but a
    // character from 80h taken as its code-page byte, or as a Refused key.
    DecodedKey decode(const uint8_t* bytes, std::size_t n, bool complete) const;

  private:
    std::string_view convert(std::string_view bytes);

    std::optional<TerminalCharset> charset_;
    const TerminalCharset* screen_ = nullptr;
    const TerminalCharset* keyboard_ = nullptr;
    std::string converted_;
};

} // namespace dos::host
