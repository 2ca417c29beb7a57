// The code-page tables against Windows' own: every byte from 80h maps as
// MultiByteToWideChar maps it in the code page of that number, and back.
#include "dos/host/codepage/codepage.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

using dos::host::byte_of;
using dos::host::character_of;
using dos::host::code_page_tables;
using dos::host::CodePageTable;

// Byte b of code page number as one UTF-16 character by Windows' tables; 0
// when Windows refuses it.
char32_t windows_character(uint16_t number, uint8_t b) {
    const char in = static_cast<char>(b);
    wchar_t out[2] = {};
    const int n = MultiByteToWideChar(number, MB_ERR_INVALID_CHARS, &in, 1, out, 2);
    return n == 1 ? static_cast<char32_t>(out[0]) : 0;
}

TEST(CodePageTables, EveryByteMapsAsWindowsMapsItAndBack) {
    for (const CodePageTable& table : code_page_tables) {
        CPINFOEXW info{};
        ASSERT_NE(GetCPInfoExW(table.number, 0, &info), 0) << "no code page " << table.number;
        for (int b = 0x80; b <= 0xFF; ++b) {
            const char32_t c = character_of(table, static_cast<uint8_t>(b));
            EXPECT_EQ(c, windows_character(table.number, static_cast<uint8_t>(b)))
                << table.number << " byte " << b;
            EXPECT_EQ(byte_of(table, c), b) << table.number << " byte " << b;
        }
        EXPECT_EQ(byte_of(table, U'A'), 'A');
        EXPECT_EQ(byte_of(table, U'\u20AC'), -1) << table.number; // the euro sign
        EXPECT_EQ(byte_of(table, U'\U0001F600'), -1) << table.number;
    }
}

} // namespace
