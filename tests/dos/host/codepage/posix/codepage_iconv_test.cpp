// The code-page tables against the C library's iconv: every byte from 80h
// maps as glibc maps it, and back.
#include "dos/host/codepage/codepage.h"
#include "dos/host/codepage/utf8.h"

#include <gtest/gtest.h>

#include <iconv.h>
#include <string>

namespace {

using dos::host::byte_of;
using dos::host::character_of;
using dos::host::code_page_tables;
using dos::host::CodePageTable;

// Byte b of code page number as UTF-8, by glibc's own tables.
std::string iconv_utf8(uint16_t number, uint8_t b) {
    const std::string name = "CP" + std::to_string(number);
    iconv_t cd = iconv_open("UTF-8", name.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return "(no iconv for " + name + ")";
    }
    char in = static_cast<char>(b);
    char out[8] = {};
    char* inp = &in;
    char* outp = out;
    std::size_t in_left = 1;
    std::size_t out_left = sizeof out;
    const std::size_t done = iconv(cd, &inp, &in_left, &outp, &out_left);
    iconv_close(cd);
    return done == static_cast<std::size_t>(-1) ? "(refused)" : std::string(out, outp);
}

TEST(CodePageTables, EveryByteMapsAsTheCLibraryMapsItAndBack) {
    // The tables come from Python's codecs; glibc's iconv is a second,
    // independent source of the same public mapping.
    for (const CodePageTable& table : code_page_tables) {
        for (int b = 0x80; b <= 0xFF; ++b) {
            const char32_t c = character_of(table, static_cast<uint8_t>(b));
            uint8_t utf8[4];
            const std::size_t n = dos::host::encode_utf8(c, utf8);
            EXPECT_EQ(std::string(reinterpret_cast<char*>(utf8), n),
                      iconv_utf8(table.number, static_cast<uint8_t>(b)))
                << table.number << " byte " << b;
            EXPECT_EQ(byte_of(table, c), b) << table.number << " byte " << b;
        }
        EXPECT_EQ(byte_of(table, U'A'), 'A');
        EXPECT_EQ(byte_of(table, U'\u20AC'), -1) << table.number; // the euro sign
        EXPECT_EQ(byte_of(table, U'\U0001F600'), -1) << table.number;
    }
}

} // namespace
