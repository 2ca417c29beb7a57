// Host names (UTF-8) in the OEM code page, upper-cased: the characters a
// short name is made from.
#pragma once

#include "dos/host/codepage/codepage_tables.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dos::host {

// The character that stands for one the code page cannot show.
inline constexpr uint8_t unheld_mark = '_';

struct OemName {
    std::size_t length; // bytes written to out
    bool lossy;         // some character became unheld_mark (or the mark given)
};

// host_name as code-page bytes into out (room for host_name.size() bytes),
// one byte per character: ASCII letters and the code page's letters
// upper-cased by its table, every other ASCII byte as it is, a character
// the code page does not hold and each byte that is not part of valid
// UTF-8 as unheld_mark. Nothing is transliterated. When lost is given, it
// receives one flag per byte written: true where that byte is unheld_mark
// for a lost character.
OemName oem_upper_name(std::string_view host_name, const CodePageTable& page, uint8_t* out,
                       bool* lost = nullptr);

// The same characters as they are, not upper-cased, each lost one as mark.
OemName oem_name(std::string_view host_name, const CodePageTable& page, uint8_t* out,
                 uint8_t mark = unheld_mark);

// A typed name (UTF-8) as a short name of the code page would hold it:
// oem_upper_name's bytes, or "" when it holds a character the code page
// does not, which no short name can.
std::string oem_upper_text(std::string_view typed, const CodePageTable& page);

} // namespace dos::host
