#include "dos/host/short_names/name_chars.h"

namespace dos::host {

const std::array<ByteRule, 256> byte_rules = [] {
    constexpr std::string_view refused_marks = "\"*+,/:;<=>?[\\]|";
    std::array<ByteRule, 256> rules{};
    for (int c = 0; c < 256; ++c) {
        const auto b = static_cast<uint8_t>(c);
        if (c < 0x20 || c >= 0x7F ||
            refused_marks.find(static_cast<char>(c)) != refused_marks.npos) {
            rules[b] = {CharKind::refused, '_'};
        } else if (c >= 'a' && c <= 'z') {
            rules[b] = {CharKind::lower, static_cast<uint8_t>(c - 'a' + 'A')};
        } else if (c >= 'A' && c <= 'Z') {
            rules[b] = {CharKind::upper, b};
        } else {
            rules[b] = {CharKind::kept, b};
        }
    }
    rules['~'].kind = CharKind::tilde;
    rules[' '] = {CharKind::blank, ' '};
    rules['.'] = {CharKind::period, '.'};
    return rules;
}();

std::size_t utf8_length(std::string_view s, std::size_t i) {
    const auto byte = [&s](std::size_t k) { return static_cast<uint8_t>(s[k]); };
    const uint8_t lead = byte(i);
    std::size_t length = 1;
    if (lead >= 0xF0 && lead < 0xF5) {
        length = 4;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        length = 3;
    } else if (lead >= 0xC2 && lead < 0xE0) {
        length = 2;
    }
    if (i + length > s.size()) {
        return 1;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 1;
        }
    }
    return length;
}

} // namespace dos::host
