// The code-page tables and their choice: DOS's upper-case rule and
// DOS_CODEPAGE's values. The mapping itself is checked against the host's
// own tables (posix/: the C library's iconv; windows/: Windows' code pages).
#include "dos/host/codepage/codepage.h"
#include "dos/host/codepage/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dos::host::byte_of;
using dos::host::character_of;
using dos::host::code_page_tables;
using dos::host::CodePageTable;
using dos::host::find_code_page;
using dos::host::upper_byte;

// The table of a code page that the tests expect to exist. A missing one is recorded as a failure
// and the first table returned, so that the reference stays valid; an ASSERT cannot be used in a
// function that returns a value.
const CodePageTable& page(uint16_t number) {
    const CodePageTable* found = find_code_page(number);
    EXPECT_NE(found, nullptr) << number;
    return found != nullptr ? *found : code_page_tables[0];
}

// A pair of characters in Unicode, which the test turns into bytes of the code page and back.
struct UpperCase {
    uint16_t number;
    char32_t lower;
    char32_t upper;
};

// Each lower-case character goes through byte_of, upper_byte and character_of, and has to come out
// as the upper-case one. In 437, é is byte 82h, which gives 90h, É. 437 has no Á, so á becomes a
// plain A there, while 850 keeps the accent.
TEST(CodePageTables, UpperCaseFollowsDosCountryTables) {
    const std::vector<UpperCase> cases = {
        // Twins in the code page.
        {437, U'é', U'É'},
        {437, U'ä', U'Ä'},
        {437, U'ñ', U'Ñ'},
        {437, U'å', U'Å'},
        {437, U'æ', U'Æ'},
        {437, U'ç', U'Ç'},
        {437, U'ü', U'Ü'},
        {437, U'ö', U'Ö'},
        // No twin in 437: the plain letter.
        {437, U'á', U'A'},
        {437, U'â', U'A'},
        {437, U'à', U'A'},
        {437, U'ï', U'I'},
        {437, U'ÿ', U'Y'},
        {437, U'ú', U'U'},
        {437, U'ô', U'O'},
        // Not letters with a case, or no single upper-case letter: kept.
        {437, U'ß', U'ß'},
        {437, U'σ', U'σ'},
        {437, U'µ', U'µ'},
        {437, U'É', U'É'},
        {437, U'░', U'░'},
        {437, U'£', U'£'},
        // 850 holds the twins that 437 lacks.
        {850, U'á', U'Á'},
        {850, U'â', U'Â'},
        {850, U'à', U'À'},
        {850, U'ï', U'Ï'},
        {850, U'ø', U'Ø'},
        {850, U'ã', U'Ã'},
        {850, U'ð', U'Ð'},
        {850, U'þ', U'Þ'},
        {850, U'ÿ', U'Y'},
        {850, U'ı', U'I'},
        {850, U'ß', U'ß'},
        {850, U'µ', U'µ'},
        {852, U'ą', U'Ą'},
        {852, U'ł', U'Ł'},
        {852, U'ů', U'Ů'},
        {852, U'ž', U'Ž'},
        {866, U'а', U'А'},
        {866, U'я', U'Я'},
        {866, U'ё', U'Ё'},
        {866, U'ў', U'Ў'},
    };
    for (const UpperCase& c : cases) {
        const CodePageTable& table = page(c.number);
        const int lower = byte_of(table, c.lower);
        // The characters of the table all lie in the upper half of their code page. Stopping here
        // also keeps a negative result from being cast to a byte below and looked up as some other
        // character.
        ASSERT_GE(lower, 0x80) << c.number << " U+" << std::hex << uint32_t(c.lower);
        EXPECT_EQ(character_of(table, upper_byte(table, static_cast<uint8_t>(lower))), c.upper)
            << c.number << " U+" << std::hex << uint32_t(c.lower);
    }
    // The bytes of the examples, and ASCII.
    EXPECT_EQ(upper_byte(page(437), 0x82), 0x90);
    // In 850 these are ï and Ï; in 437 the same letter loses its dots and becomes I.
    EXPECT_EQ(upper_byte(page(850), 0x8B), 0xD8);
    EXPECT_EQ(upper_byte(page(437), 'a'), 'A');
    // The first character after z that could be changed by a range taken too wide is near here,
    // and it has to stay.
    EXPECT_EQ(upper_byte(page(437), '~'), '~');
}

// A name already in upper case must not change when it is put in upper case again. That needs
// every result to be its own upper case: ÿ in 437 gives Y, and Y gives Y.
TEST(CodePageTables, UpperCaseIsIdempotent) {
    for (const CodePageTable& table : code_page_tables) {
        // The counter is an int because a uint8_t would wrap from FFh to 0 and the loop would not
        // end.
        for (int b = 0; b <= 0xFF; ++b) {
            const uint8_t once = upper_byte(table, static_cast<uint8_t>(b));
            EXPECT_EQ(upper_byte(table, once), once) << table.number << " byte " << b;
        }
    }
}

// A value of DOS_CODEPAGE (null when it is unset), the code page that has to be chosen for it, and
// the whole warning, empty when there is none.
struct Setting {
    const char* value;
    uint16_t number;
    std::string warning;
};

// Unset and empty values choose 437 silently; other values that are not exactly a known number
// choose it with a warning. 65973 is 65536 + 437, so a number cut to 16 bits would pass for 437.
// The warning repeats the value with a question mark for each byte that is not printable ASCII:
// the escape character gives one, the two bytes of é give two.
TEST(CodePageChoice, SettingNamesTheCodePageOrWarns) {
    const std::string unknown_tail = ": unknown code page, using 437\n";
    const std::vector<Setting> cases = {
        {nullptr, 437, ""},
        {"", 437, ""},
        {"437", 437, ""},
        {"850", 850, ""},
        {"852", 852, ""},
        {"866", 866, ""},
        {"999", 437, "drivelist: DOS_CODEPAGE=999" + unknown_tail},
        {"cp850", 437, "drivelist: DOS_CODEPAGE=cp850" + unknown_tail},
        {"850 ", 437, "drivelist: DOS_CODEPAGE=850 " + unknown_tail},
        {"-850", 437, "drivelist: DOS_CODEPAGE=-850" + unknown_tail},
        {"65973", 437, "drivelist: DOS_CODEPAGE=65973" + unknown_tail},
        // A code page's number as it is written, and no other spelling of it.
        {"0437", 437, "drivelist: DOS_CODEPAGE=0437" + unknown_tail},
        {"0850", 437, "drivelist: DOS_CODEPAGE=0850" + unknown_tail},
        {"00000000850", 437, "drivelist: DOS_CODEPAGE=00000000850" + unknown_tail},
        {"+437", 437, "drivelist: DOS_CODEPAGE=+437" + unknown_tail},
        {"+850", 437, "drivelist: DOS_CODEPAGE=+850" + unknown_tail},
        {"0", 437, "drivelist: DOS_CODEPAGE=0" + unknown_tail},
        {" 850", 437, "drivelist: DOS_CODEPAGE= 850" + unknown_tail},
        {"8\x1B[2J", 437, "drivelist: DOS_CODEPAGE=8?[2J" + unknown_tail},
        {"\xC3\xA9", 437, "drivelist: DOS_CODEPAGE=??" + unknown_tail},
    };
    for (const Setting& c : cases) {
        const auto choice = dos::host::choose_code_page(c.value, "drivelist");
        // A refused value still has to yield a table, and the next line dereferences it.
        ASSERT_NE(choice.table, nullptr);
        EXPECT_EQ(choice.table->number, c.number) << (c.value ? c.value : "(unset)");
        EXPECT_EQ(choice.warning, c.warning) << (c.value ? c.value : "(unset)");
    }
    // A long value is cut to its first 40 characters in the warning. The name at the start of the
    // warning is the one passed in, here timedate.
    const std::string long_value(100, '9');
    EXPECT_EQ(dos::host::choose_code_page(long_value.c_str(), "timedate").warning,
              "timedate: DOS_CODEPAGE=" + std::string(40, '9') + unknown_tail);
}

// For a status other than Complete, length and code are placeholders that the test does not
// compare.
struct Utf8Case {
    std::string bytes;
    dos::host::Utf8Status status;
    std::size_t length;
    char32_t code;
};

// Truncated means that the bytes so far could still begin a character, Invalid that no further
// byte can mend them: E2 82 is truncated, but E2 82 followed by x is invalid. The limits are
// tested from both sides: D7FFh and 10FFFFh decode, while D800h and 110000h, the next values up,
// do not.
TEST(Utf8, DecodesStrictly) {
    using dos::host::Utf8Status;
    const std::vector<Utf8Case> cases = {
        {"A", Utf8Status::Complete, 1, U'A'},
        {"\xC3\xA9x", Utf8Status::Complete, 2, U'é'},
        {"\xE2\x82\xAC", Utf8Status::Complete, 3, U'€'},
        {"\xF0\x9F\x98\x80", Utf8Status::Complete, 4, U'\U0001F600'},
        {"\xF4\x8F\xBF\xBF", Utf8Status::Complete, 4, U'\U0010FFFF'},
        {"\xED\x9F\xBF", Utf8Status::Complete, 3, U'\uD7FF'},
        {"\xC3", Utf8Status::Truncated, 0, 0},
        {"\xE2\x82", Utf8Status::Truncated, 0, 0},
        {"\xF0\x9F\x98", Utf8Status::Truncated, 0, 0},
        {"\xC3x", Utf8Status::Invalid, 0, 0},
        {"\xA9", Utf8Status::Invalid, 0, 0},             // a continuation byte first
        {"\xC0\x80", Utf8Status::Invalid, 0, 0},         // overlong
        {"\xC1\xBF", Utf8Status::Invalid, 0, 0},         // overlong
        {"\xE0\x80\x80", Utf8Status::Invalid, 0, 0},     // overlong
        {"\xED\xA0\x80", Utf8Status::Invalid, 0, 0},     // a surrogate
        {"\xF4\x90\x80\x80", Utf8Status::Invalid, 0, 0}, // past 10FFFFh
        {"\xF5\x80\x80\x80", Utf8Status::Invalid, 0, 0},
        {"\xFF", Utf8Status::Invalid, 0, 0},
        {"\xE2\x82x", Utf8Status::Invalid, 0, 0},
    };
    for (const Utf8Case& c : cases) {
        const auto decoded = dos::host::decode_utf8(
            reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size());
        EXPECT_EQ(decoded.status, c.status) << testing::PrintToString(c.bytes);
        if (c.status == Utf8Status::Complete) {
            EXPECT_EQ(decoded.length, c.length) << testing::PrintToString(c.bytes);
            EXPECT_EQ(decoded.code, c.code) << testing::PrintToString(c.bytes);
            uint8_t out[4];
            // Encoding the character again has to give the bytes it came from. Only the first
            // length bytes are compared, as a case may go on after its character: C3 A9 x has
            // length 2.
            EXPECT_EQ(
                std::string(reinterpret_cast<char*>(out), dos::host::encode_utf8(c.code, out)),
                c.bytes.substr(0, c.length));
        }
    }
}

} // namespace
