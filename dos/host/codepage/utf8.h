// One character of UTF-8 text, strictly: no overlong forms, no surrogates,
// nothing past U+10FFFF.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dos::host {

enum class Utf8Status : uint8_t {
    Complete,  // code and length hold the character
    Invalid,   // the first byte starts no valid character: drop it alone
    Truncated, // the bytes so far begin a character that the end cuts off
};

struct Utf8Char {
    Utf8Status status;
    uint8_t length; // bytes of a Complete character
    char32_t code;
};

// The character at bytes[0..n), n > 0.
Utf8Char decode_utf8(const uint8_t* bytes, std::size_t n);

// The UTF-8 bytes of code (below 110000h, not a surrogate) into out (4
// bytes of room); their count.
std::size_t encode_utf8(char32_t code, uint8_t* out);

// The column after showing byte at column: printable bytes take one column,
// a TAB moves to the next multiple of 8, BS moves back one, CR and LF go to
// column 0, other control bytes take none.
constexpr int next_column(int column, uint8_t byte) {
    if (byte == '\r' || byte == '\n') {
        return 0;
    }
    if (byte == '\t') {
        return (column / 8 + 1) * 8;
    }
    if (byte == '\b') {
        return column > 0 ? column - 1 : 0;
    }
    if (byte < 0x20 || byte == 0x7F) {
        return column;
    }
    return column + 1;
}

// The screen column after showing count UTF-8 bytes from column: as
// next_column gives it for each character, a character's continuation
// bytes taking none.
int utf8_column_after(int column, const uint8_t* bytes, std::size_t count);

} // namespace dos::host
