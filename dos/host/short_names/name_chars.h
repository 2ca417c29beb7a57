// What each byte of a name's code-page form becomes in a short name: the
// one rule for bytes, kept in one table for each code page.
#pragma once

#include "dos/host/codepage/codepage_tables.h"

#include <array>
#include <cstdint>

namespace dos::host {

// The kinds a short name holds a byte for, as it is or upper-cased, come
// before refused: the basis makers tell them apart from the rest by that.
enum class CharKind : uint8_t {
    kept,    // held as it is
    lower,   // a lower-case letter: held upper-cased
    upper,   // an upper-case letter, the capital of some lower-case one
    folded,  // a lower-case letter of the code page whose capital another
             // lower-case letter shares (437's á and a are both A)
    tilde,   // "~", which a numeric tail holds too
    refused, // held as "_"
    blank,   // dropped
    period,  // a separator, else dropped
    unread,  // a byte from 80h up of a host name read as ASCII: the name
             // must be read in its code page
};

// The kind of a byte, and the byte a short name holds for it.
struct ByteRule {
    CharKind kind;
    uint8_t byte;
};
using ByteRules = std::array<ByteRule, 256>;

// The rules of one of code_page_tables. Bytes below 20h, DEL and the marks
// " * + , / : ; < = > ? [ \ ] | are refused; ASCII letters are upper-cased;
// bytes from 80h up are the code page's characters, upper-cased by its
// table.
const ByteRules& byte_rules(const CodePageTable& page);

// The same rules for the bytes of a host name as they are, which stand
// for themselves as long as they are ASCII: every byte from 80h up is
// unread.
extern const ByteRules ascii_rules;

} // namespace dos::host
