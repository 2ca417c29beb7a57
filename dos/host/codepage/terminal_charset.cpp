/*
 * Works out at construction what a terminal is sent for each code-page byte from 80h, and for a
 * set other than UTF-8 also the table leading back from a typed byte. Typed input in such a set is
 * then one table lookup. In UTF-8 that table stays unused: the input is decoded and looked up in
 * the page, which is held by pointer and so must outlive the object.
 */
#include "dos/host/codepage/terminal_charset.h"

#include "dos/host/codepage/charset_conversion.h"
#include "dos/host/codepage/codepage.h"
#include "dos/host/codepage/utf8.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

namespace dos::host {

namespace {

bool same_ignoring_ascii_case(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

bool is_utf8(const std::string& codeset) {
    return same_ignoring_ascii_case(codeset, "UTF-8") || same_ignoring_ascii_case(codeset, "UTF8");
}

// One character's UTF-8 bytes in the set that to_set converts to; empty
// when the set does not hold it, or holds it only with control bytes
// (the shifts of a stateful set).
std::string convert(CharsetConversion& to_set, const uint8_t* utf8, std::size_t n) {
    std::string bytes = to_set.convert(utf8, n);
    for (const char c : bytes) {
        if (static_cast<uint8_t>(c) < 0x20 || c == 0x7F) {
            return {};
        }
    }
    // Four bytes is the room in Shown::bytes, so a longer form counts as not held rather than
    // overrunning the copy in the constructor.
    return bytes.size() <= 4 ? bytes : std::string();
}

} // namespace

TerminalCharset::TerminalCharset(const CodePageTable& page, const std::string& codeset)
    : page_(&page), utf8_(is_utf8(codeset)) {
    // Zero would pass for a valid byte in typed(), which refuses negative entries only.
    typed_byte_.fill(-1);
    std::optional<CharsetConversion> to_set;
    if (!utf8_) {
        to_set.emplace(codeset);
    }
    for (std::size_t i = 0; i < 128; ++i) {
        uint8_t utf8[4];
        const std::size_t n = encode_utf8(page.unicode[i], utf8);
        std::string bytes = "?";
        if (utf8_) {
            bytes.assign(reinterpret_cast<const char*>(utf8), n);
        } else if (to_set->known()) {
            const std::string converted = convert(*to_set, utf8, n);
            bytes = converted.empty() ? "?" : converted;
        }
        Shown& s = shown_[i];
        std::memcpy(s.bytes.data(), bytes.data(), bytes.size());
        s.length = bytes.size();
        const auto first = static_cast<uint8_t>(bytes[0]);
        if (!utf8_ && bytes.size() == 1 && first >= 0x80) {
            typed_byte_[first - 0x80u] = static_cast<int16_t>(0x80 + i);
        }
    }
}

TypedChar TerminalCharset::typed(const uint8_t* bytes, std::size_t n, bool complete) const {
    if (!utf8_) {
        const int16_t byte = typed_byte_[bytes[0] - 0x80u];
        return byte < 0 ? TypedChar{TypedStatus::Refused, 0, 1}
                        : TypedChar{TypedStatus::Byte, static_cast<uint8_t>(byte), 1};
    }
    const Utf8Char c = decode_utf8(bytes, n);
    switch (c.status) {
    case Utf8Status::Complete: {
        const int byte = byte_of(*page_, c.code);
        // The test catches both -1 and a character that maps to ASCII.
        return byte < 0x80 ? TypedChar{TypedStatus::Refused, 0, c.length}
                           : TypedChar{TypedStatus::Byte, static_cast<uint8_t>(byte), c.length};
    }
    case Utf8Status::Truncated:
        return complete ? TypedChar{TypedStatus::Refused, 0, n}
                        : TypedChar{TypedStatus::More, 0, 0};
    case Utf8Status::Invalid:
        break;
    }
    // Taking one byte lets the next call start afresh at the byte after it.
    return {TypedStatus::Refused, 0, 1};
}

} // namespace dos::host
