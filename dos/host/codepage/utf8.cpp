/*
 * Converts between UTF-8 bytes and code points, and follows the screen column of UTF-8 output. The
 * decoder takes the length and the allowed second byte from the lead byte, then folds in six bits
 * per continuation byte. The encoder picks the length from the size of the code and leaves its
 * validity to the caller.
 */
#include "dos/host/codepage/utf8.h"

namespace dos::host {

namespace {

constexpr bool continuation(uint8_t b) {
    return (b & 0xC0) == 0x80;
}

} // namespace

Utf8Char decode_utf8(const uint8_t* bytes, std::size_t n) {
    const uint8_t lead = bytes[0];
    if (lead < 0x80) {
        return {Utf8Status::Complete, 1, lead};
    }
    std::size_t length = 0;
    char32_t code = 0;
    // The second byte's range, which rules out overlong forms, surrogates
    // and code points past 10FFFFh.
    uint8_t low = 0x80;
    uint8_t high = 0xBF;
    // C0 and C1 could only begin overlong forms of ASCII, so they end up as Invalid.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
        // E0 A0 80 is U+0800, the first code that needs three bytes; ED 9F BF is U+D7FF, the last
        // before the surrogates.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {Utf8Status::Invalid, 0, 0};
    }
    for (std::size_t i = 1; i < length; ++i) {
        // Bytes are checked in order, so a wrong byte before the cut gives Invalid, not Truncated.
        if (i == n) {
            return {Utf8Status::Truncated, 0, 0};
        }
        const uint8_t b = bytes[i];
        if (i == 1 ? (b < low || b > high) : !continuation(b)) {
            return {Utf8Status::Invalid, 0, 0};
        }
        code = (code << 6) | (b & 0x3Fu);
    }
    return {Utf8Status::Complete, static_cast<uint8_t>(length), code};
}

std::size_t encode_utf8(char32_t code, uint8_t* out) {
    if (code < 0x80) {
        out[0] = static_cast<uint8_t>(code);
        return 1;
    }
    if (code < 0x800) {
        out[0] = static_cast<uint8_t>(0xC0 | (code >> 6));
        out[1] = static_cast<uint8_t>(0x80 | (code & 0x3F));
        return 2;
    }
    if (code < 0x10000) {
        out[0] = static_cast<uint8_t>(0xE0 | (code >> 12));
        out[1] = static_cast<uint8_t>(0x80 | ((code >> 6) & 0x3F));
        out[2] = static_cast<uint8_t>(0x80 | (code & 0x3F));
        return 3;
    }
    out[0] = static_cast<uint8_t>(0xF0 | (code >> 18));
    out[1] = static_cast<uint8_t>(0x80 | ((code >> 12) & 0x3F));
    out[2] = static_cast<uint8_t>(0x80 | ((code >> 6) & 0x3F));
    out[3] = static_cast<uint8_t>(0x80 | (code & 0x3F));
    return 4;
}

int utf8_column_after(int column, const uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (!continuation(bytes[i])) {
            // A lead byte is past the control range and counts as printable, so C3 A9 moves the
            // column by one.
            column = next_column(column, bytes[i]);
        }
    }
    return column;
}

} // namespace dos::host
