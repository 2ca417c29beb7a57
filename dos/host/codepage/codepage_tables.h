// The OEM code pages as data: made by tools/make_codepage_tables.py, with
// codepage_tables.cpp; do not edit. Bytes 00h-7Fh are ASCII in every one of
// them; the tables hold bytes 80h-FFh, index 0 being byte 80h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace dos::host {

struct UnicodeByte {
    char32_t unicode;
    uint8_t byte;
};

struct CodePageTable {
    uint16_t number;
    std::array<char32_t, 128> unicode;       // the character of each byte
    std::array<uint8_t, 128> upper;          // DOS's upper-case table
    std::array<UnicodeByte, 128> by_unicode; // the bytes, sorted by character
};

// The number of code pages.
inline constexpr std::size_t code_page_count = 4;

extern const std::array<CodePageTable, code_page_count> code_page_tables;

} // namespace dos::host
