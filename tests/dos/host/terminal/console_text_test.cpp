/*
 * Checks console_text, which turns code page bytes into UTF-16 for the console. One test compares
 * whole strings in several code pages; the other walks the upper half of each table in
 * code_page_tables and expects one unit per byte.
 */
#include "dos/host/terminal/console_text.h"

#include "dos/host/codepage/codepage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using dos::host::console_text;

const dos::host::CodePageTable& page(uint16_t number) {
    // The number must be that of a known code page, as the result is dereferenced unchecked.
    return *dos::host::find_code_page(number);
}

TEST(ConsoleText, BytesFrom80hAreTheCodePagesCharactersTheRestAsTheyAre) {
    struct Case {
        uint16_t code_page;
        std::string bytes;
        std::u16string text;
    };
    const Case cases[] = {
        {437, "", u""},
        {437, "DIR\r\n", u"DIR\r\n"},
        {437, "Caf\x82 \xb0\xb1\xb2\xdb\r\n", u"Caf\u00e9 \u2591\u2592\u2593\u2588\r\n"},
        {850, "Caf\x82 \xd5\r\n", u"Caf\u00e9 \u0131\r\n"},
        {866, "\x8f\xe0\xa8\xa2\xa5\xe2", u"\u041f\u0440\u0438\u0432\u0435\u0442"},
        // Control bytes go as they are: the console acts on them.
        {437, std::string("\a\b\t\x1a\x1b\x7f\0", 7), std::u16string(u"\a\b\t\x1a\x1b\x7f\0", 7)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(console_text(page(c.code_page), c.bytes), c.text)
            << c.code_page << " " << c.bytes;
    }
}

// One UTF-16 unit a byte: every code page's characters lie in the BMP.
TEST(ConsoleText, EveryByteOfEveryCodePageIsOneUnitOfItsCharacter) {
    for (const dos::host::CodePageTable& table : dos::host::code_page_tables) {
        std::string bytes;
        for (int b = 0x80; b <= 0xFF; ++b) {
            bytes += static_cast<char>(b);
        }
        const std::u16string text = console_text(table, bytes);
        // Equal sizes make the indexing below valid and pair each unit with its byte.
        ASSERT_EQ(text.size(), bytes.size());
        for (int b = 0x80; b <= 0xFF; ++b) {
            // The table starts at byte 80h, so byte 82h is entry 2, which in page 437 is U+00E9.
            const char32_t wanted = table.unicode[b - 0x80];
            // A surrogate value or one from 10000h up could not be a single UTF-16 unit.
            ASSERT_TRUE(wanted < 0xD800 || (wanted > 0xDFFF && wanted < 0x10000))
                << table.number << " byte " << b;
            EXPECT_EQ(char32_t{text[b - 0x80]}, wanted) << table.number << " byte " << b;
        }
    }
}

} // namespace
