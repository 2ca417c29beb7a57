#include "dos/host/short_names/name_chars.h"

#include "dos/host/codepage/codepage.h"

#include <string_view>

namespace dos::host {

namespace {

// The rules of the ASCII bytes, the same in every code page, and every
// byte from 80h up unread.
constexpr ByteRules rules_of_ascii() {
    constexpr std::string_view refused_marks = "\"*+,/:;<=>?[\\]|";
    ByteRules rules{};
    for (int c = 0; c < 0x80; ++c) {
        const auto b = static_cast<uint8_t>(c);
        if (c < 0x20 || c == 0x7F ||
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
    for (int c = 0x80; c < 256; ++c) {
        rules[static_cast<uint8_t>(c)] = {CharKind::unread, '_'};
    }
    return rules;
}

ByteRules rules_of(const CodePageTable& page) {
    ByteRules rules = rules_of_ascii();
    // How many bytes upper-case to each byte, itself left out.
    std::array<int, 256> lowers_of{};
    for (int c = 0; c < 256; ++c) {
        const uint8_t u = upper_byte(page, static_cast<uint8_t>(c));
        lowers_of[u] += u != c ? 1 : 0;
    }
    // A byte that upper-cases to another is a lower-case letter, folded
    // where another lower-case letter has the same capital (437's á and a
    // are both A), so that two names of lower-case letters can be the
    // same; one that others upper-case to is an upper-case letter. Only
    // the code page's own bytes can be folded: ASCII letters are told
    // apart by their capitals.
    for (int c = 0x80; c < 256; ++c) {
        const auto b = static_cast<uint8_t>(c);
        const uint8_t u = upper_byte(page, b);
        const CharKind kind = u != b ? (lowers_of[u] > 1 ? CharKind::folded : CharKind::lower)
                              : lowers_of[b] > 0 ? CharKind::upper
                                                 : CharKind::kept;
        rules[b] = {kind, u};
    }
    return rules;
}

} // namespace

// Made by the compiler: a program that lists nothing spends no time on it.
constexpr ByteRules ascii_rules = rules_of_ascii();

const ByteRules& byte_rules(const CodePageTable& page) {
    // Made when first asked for, by the first name with a byte from 80h
    // up, rather than before main in every program.
    static const std::array<ByteRules, code_page_tables.size()> all_rules = [] {
        std::array<ByteRules, code_page_tables.size()> all{};
        for (std::size_t k = 0; k < all.size(); ++k) {
            all[k] = rules_of(code_page_tables[k]);
        }
        return all;
    }();
    return all_rules[static_cast<std::size_t>(&page - code_page_tables.data())];
}

} // namespace dos::host
