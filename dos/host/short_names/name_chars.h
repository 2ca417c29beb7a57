// What each character of a host name becomes in a short name: the one rule
// for bytes, kept in one table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dos::host {

enum class CharKind : uint8_t {
    kept,    // held as it is (a letter upper-cased)
    lower,   // a lower-case letter: held upper-cased
    upper,   // an upper-case letter
    tilde,   // "~", which a numeric tail holds too
    refused, // held as "_"
    blank,   // dropped
    period,  // a separator, else dropped
};

// One character of a host name: its kind, the byte a short name holds for
// it, and how many bytes of the host name it takes.
struct NameChar {
    CharKind kind;
    uint8_t byte;
    std::size_t length;
};

// The kind of each byte, and the byte a short name holds for it. Bytes
// below 20h, DEL and the marks " * + , / : ; < = > ? [ \ ] | are refused;
// so is every byte from 80h up, each of which starts a non-ASCII character.
struct ByteRule {
    CharKind kind;
    uint8_t byte;
};
extern const std::array<ByteRule, 256> byte_rules;

// The length of the UTF-8 sequence that starts at s[i], judged by its lead
// and continuation bytes, or 1 where none stands there.
std::size_t utf8_length(std::string_view s, std::size_t i);

// The character that starts at name[at]: a non-ASCII character is a whole
// UTF-8 sequence where one stands there, else the one byte.
inline NameChar name_char(std::string_view name, std::size_t at) {
    const auto b = static_cast<uint8_t>(name[at]);
    const ByteRule rule = byte_rules[b];
    return {rule.kind, rule.byte, b < 0x80 ? 1 : utf8_length(name, at)};
}

} // namespace dos::host
