// The code page's bytes 80h-FFh in a terminal's character set, both ways:
// what the screen is sent for each, and which byte a typed character is.
#pragma once

#include "dos/host/codepage/codepage_tables.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dos::host {

// The character set of the user's locale (LC_ALL, LC_CTYPE, LANG), as the
// C library names it ("UTF-8", "ISO-8859-1", "ANSI_X3.4-1968" for C). The
// process's own locale is left as it is.
std::string locale_codeset();

enum class TypedStatus : uint8_t {
    Byte,    // byte is the character's code-page byte
    Refused, // a character the code page does not hold, or broken bytes
    More,    // the bytes so far begin a character: wait for the rest
};

struct TypedChar {
    TypedStatus status;
    uint8_t byte;
    std::size_t used; // bytes taken (0 for More)
};

class TerminalCharset {
  public:
    // For a terminal whose character set is codeset: UTF-8 directly, any
    // other through iconv; a character the set lacks, or a set iconv does
    // not know, shows as "?".
    TerminalCharset(const CodePageTable& page, const std::string& codeset);

    bool utf8() const { return utf8_; }

    // What the terminal is sent for byte b, 80h-FFh.
    std::string_view shown(uint8_t b) const {
        const Shown& s = shown_[b - 0x80u];
        return {s.bytes.data(), s.length};
    }

    // The character typed at bytes[0..n), n > 0, bytes[0] from 80h: with
    // complete true no more bytes are coming, so a cut-off one is refused.
    TypedChar typed(const uint8_t* bytes, std::size_t n, bool complete) const;

  private:
    struct Shown {
        std::array<char, 4> bytes;
        std::size_t length;
    };

    const CodePageTable* page_;
    bool utf8_;
    std::array<Shown, 128> shown_{};
    // A single-byte set: the code-page byte of each byte from 80h, or -1.
    std::array<int16_t, 128> typed_byte_{};
};

} // namespace dos::host
