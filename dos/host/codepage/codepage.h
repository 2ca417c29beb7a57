// The OEM code page of the DOS layer: the character set of the bytes that
// names hold and that programs write and read. DOS_CODEPAGE chooses it.
#pragma once

#include "dos/host/codepage/codepage_tables.h"

#include <cstdint>
#include <string>

namespace dos::host {

inline constexpr uint16_t default_code_page = 437;

// The table of a code page, or nullptr for one that is not known.
const CodePageTable* find_code_page(uint16_t number);

struct CodePageChoice {
    const CodePageTable* table; // never nullptr
    std::string warning;        // empty, or a line for standard error
};

// The code page that the setting names by its number as written ("437",
// "850", ...; not "0437" or "+437"): unset or empty gives the default
// quietly; anything else gives the default and a warning line
// "<program>: ...".
CodePageChoice choose_code_page(const char* setting, const char* program);

// The code page of this process, from DOS_CODEPAGE, chosen on first use
// (the warning, if any, going to standard error then).
const CodePageTable& code_page();

// The character of byte b.
inline char32_t character_of(const CodePageTable& page, uint8_t b) {
    return b < 0x80 ? char32_t{b} : page.unicode[b - 0x80u];
}

// The byte of character c, or -1 when the code page does not hold it.
int byte_of(const CodePageTable& page, char32_t c);

// Byte b upper-cased as DOS's country information does it for the page.
inline uint8_t upper_byte(const CodePageTable& page, uint8_t b) {
    if (b >= 'a' && b <= 'z') {
        return static_cast<uint8_t>(b - 0x20);
    }
    return b < 0x80 ? b : page.upper[b - 0x80u];
}

} // namespace dos::host
