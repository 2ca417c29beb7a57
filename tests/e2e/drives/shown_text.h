// What the tests of standard-error lines compare a value with: the text as
// a line shows it, and whether it holds a C1 control.
#pragma once

#include <cstddef>
#include <string>

namespace shown_text {

// U+0080 to U+009F, each as UTF-8.
inline std::string c1_in_utf8() {
    std::string bytes;
    for (int b = 0x80; b <= 0x9F; ++b) {
        bytes += '\xC2';
        bytes += static_cast<char>(b);
    }
    return bytes;
}

// bytes as the line shows them: 20h-7Eh as they are, every other as "?".
inline std::string shown(const std::string& bytes) {
    std::string out = bytes;
    for (char& c : out) {
        const auto b = static_cast<unsigned char>(c);
        c = b >= 0x20 && b <= 0x7E ? c : '?';
    }
    return out;
}

// Whether text holds a byte 80h-9Fh, or a UTF-8 sequence of U+0080-U+009F.
inline bool holds_c1(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if ((b >= 0x80 && b <= 0x9F) || (b == 0xC2 && next >= 0x80 && next <= 0x9F)) {
            return true;
        }
    }
    return false;
}

} // namespace shown_text
