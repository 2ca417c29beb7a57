// The code page at a terminal: what the screen is sent for bytes 80h-FFh in
// a UTF-8 set and in others through iconv, and which byte a typed
// character is.
#include "dos/host/codepage/codepage.h"
#include "dos/host/codepage/terminal_charset.h"
#include "dos/host/codepage/utf8.h"
#include "dos/host/terminal/output_buffer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using dos::host::CodePageTable;
using dos::host::TerminalCharset;
using dos::host::TypedStatus;

// Builds a TerminalCharset from a code page and the name of the terminal's character set, then
// checks both directions: shown() gives the bytes sent for a code-page byte, and typed() turns
// incoming bytes into one code-page byte, a refusal or a call for more. Names of UTF-8 set utf8(),
// and the other sets tried do not. The last test turns to OutputBuffer, which has to count
// characters instead of bytes to keep its column right once UTF-8 is sent.
const CodePageTable& page(uint16_t number) {
    return *dos::host::find_code_page(number);
}

// Copies the bytes into a string of their own, so that callers can compare and walk them without
// regard to where the set keeps them.
std::string shown(const TerminalCharset& set, int b) {
    return std::string(set.shown(static_cast<uint8_t>(b)));
}

TEST(TerminalCharset, Utf8ShowsEveryByteAsItsCharacter) {
    for (const CodePageTable& table : dos::host::code_page_tables) {
        const TerminalCharset set(table, "UTF-8");
        EXPECT_TRUE(set.utf8());
        for (int b = 0x80; b <= 0xFF; ++b) {
            const std::string s = shown(set, b);
            const auto c =
                dos::host::decode_utf8(reinterpret_cast<const uint8_t*>(s.data()), s.size());
            ASSERT_EQ(c.status, dos::host::Utf8Status::Complete) << table.number << " " << b;
            // The decoded length equals the whole string, so exactly one character is sent and
            // nothing trails it.
            EXPECT_EQ(c.length, s.size());
            // The table's unicode array begins at byte 80h, so byte 90h is entry 10h.
            EXPECT_EQ(c.code, table.unicode[b - 0x80]) << table.number << " " << b;
        }
    }
    // The name is also taken in lower case and without its hyphen.
    const TerminalCharset set(page(437), "utf8");
    EXPECT_TRUE(set.utf8());
    EXPECT_EQ(shown(set, 0x90), "\xC3\x89");     // É
    EXPECT_EQ(shown(set, 0x9B), "\xC2\xA2");     // ¢, never the C1 byte 9Bh
    EXPECT_EQ(shown(set, 0xC4), "\xE2\x94\x80"); // ─
    EXPECT_EQ(shown(set, 0xFF), "\xC2\xA0");     // no-break space
}

// Each pair holds a code-page byte and the bytes the terminal should be sent for it.
struct OtherSet {
    uint16_t code_page;
    const char* codeset;
    std::vector<std::pair<int, std::string>> shown;
};

TEST(TerminalCharset, OtherSetsGoThroughIconvOrShowAQuestionMark) {
    // A question mark stands in for a character the set lacks, such as the line ─ (C4h) in
    // ISO-8859-1, and for each byte tried when the set's name is unknown.
    const std::vector<OtherSet> cases = {
        {437, "ISO-8859-1", {{0x82, "\xE9"}, {0x90, "\xC9"}, {0x9B, "\xA2"}, {0xC4, "?"}}},
        {850, "ISO-8859-15", {{0x9D, "\xD8"}, {0xCF, "?"}}}, // 8859-15 has € where ¤ was
        {866, "KOI8-R", {{0x80, "\xE1"}, {0xC4, "\x80"}}},
        {437, "ANSI_X3.4-1968", {{0x82, "?"}, {0x9B, "?"}, {0xFF, "?"}}},
        {437, "NO-SUCH-SET", {{0x82, "?"}, {0x9B, "?"}}},
        {437, "", {{0x82, "?"}}},
    };
    for (const OtherSet& c : cases) {
        const TerminalCharset set(page(c.code_page), c.codeset);
        EXPECT_FALSE(set.utf8()) << c.codeset;
        for (const auto& [b, bytes] : c.shown) {
            EXPECT_EQ(shown(set, b), bytes) << c.codeset << " " << b;
        }
    }
    // ASCII and unknown sets send nothing above 7Fh; ISO-8859-1 nothing in
    // its C1 range 80h-9Fh.
    for (const char* codeset : {"ANSI_X3.4-1968", "NO-SUCH-SET", "ISO-8859-1"}) {
        const TerminalCharset set(page(437), codeset);
        for (int b = 0x80; b <= 0xFF; ++b) {
            for (const char ch : shown(set, b)) {
                // Plain char may be signed, and then E9h would compare as a negative number and
                // pass as below 80h.
                const auto u = static_cast<uint8_t>(ch);
                EXPECT_TRUE(u < 0x80 || (u >= 0xA0 && std::string(codeset) == "ISO-8859-1"))
                    << codeset << " " << b;
            }
        }
    }
}

// complete says that no more bytes will follow, and used is how many bytes the answer takes from
// the input. The byte matters only when the status is Byte.
struct TypedCase {
    const char* codeset;
    std::string bytes;
    bool complete;
    TypedStatus status;
    uint8_t byte;
    std::size_t used;
};

TEST(TerminalCharset, TypedCharactersAreTheirCodePageBytes) {
    // A lone C3h asks for more and uses nothing, so it can be offered again with the next byte;
    // once complete is set it is refused and uses 1. C3h before Enter also uses only 1, which
    // keeps the Enter for the next call. A whole character that 437 lacks is refused in one piece,
    // as the three bytes of € show.
    const std::vector<TypedCase> cases = {
        {"UTF-8", "\xC3\xA9", false, TypedStatus::Byte, 0x82, 2},
        {"UTF-8", "\xC3\x89x", false, TypedStatus::Byte, 0x90, 2},
        {"UTF-8", "\xE2\x94\x80", false, TypedStatus::Byte, 0xC4, 3},
        {"UTF-8", "\xE2\x82\xAC", false, TypedStatus::Refused, 0, 3},     // €
        {"UTF-8", "\xF0\x9F\x98\x80", false, TypedStatus::Refused, 0, 4}, // an emoji
        {"UTF-8", "\xC2\x85", false, TypedStatus::Refused, 0, 2},         // U+0085
        {"UTF-8", "\xC3", false, TypedStatus::More, 0, 0},
        {"UTF-8", "\xE2\x94", false, TypedStatus::More, 0, 0},
        {"UTF-8", "\xC3", true, TypedStatus::Refused, 0, 1},
        {"UTF-8", "\xE2\x94", true, TypedStatus::Refused, 0, 2},
        {"UTF-8", "\xC3\r", false, TypedStatus::Refused, 0, 1}, // half, then Enter
        {"UTF-8", "\xA9", false, TypedStatus::Refused, 0, 1},
        {"UTF-8", "\xFF", false, TypedStatus::Refused, 0, 1},
        {"UTF-8", "\xC0\x80", false, TypedStatus::Refused, 0, 1},
        {"ISO-8859-1", "\xE9", false, TypedStatus::Byte, 0x82, 1},
        {"ISO-8859-1", "\xA4", false, TypedStatus::Refused, 0, 1}, // ¤: not in 437
        {"ANSI_X3.4-1968", "\xC3\xA9", false, TypedStatus::Refused, 0, 1},
        {"NO-SUCH-SET", "\xE9", false, TypedStatus::Refused, 0, 1},
    };
    for (const TypedCase& c : cases) {
        const TerminalCharset set(page(437), c.codeset);
        const auto typed =
            set.typed(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), c.complete);
        const std::string what = std::string(c.codeset) + " " + testing::PrintToString(c.bytes);
        EXPECT_EQ(typed.status, c.status) << what;
        EXPECT_EQ(typed.used, c.used) << what;
        if (c.status == TypedStatus::Byte) {
            EXPECT_EQ(typed.byte, c.byte) << what;
        }
    }
}

TEST(TerminalCharset, Utf8OutputCountsCharactersForColumns) {
    // The buffer writes to a file descriptor, so a temporary file takes its output and keeps it
    // off the test's own.
    FILE* sink = std::tmpfile();
    ASSERT_NE(sink, nullptr);
    dos::host::OutputBuffer out(fileno(sink), dos::host::WriteHooks{nullptr, nullptr, nullptr});
    // Set before the first put, so that the count covers characters from the start.
    out.count_utf8_characters();
    out.put(std::string_view("\xC3\x89t\xC3\xA9:\xE2\x94\x80"));
    // Nine bytes but five characters: É, t, é, the colon and ─.
    EXPECT_EQ(out.column(), 5);
    out.flush();
    // Flushing empties the buffer but does not move the cursor, so the column must stay.
    EXPECT_EQ(out.column(), 5);
    out.put(std::string_view("\t\xC3\xA9"));
    // The tab goes from column 5 to the next multiple of 8, and é adds one: 9.
    EXPECT_EQ(out.column(), 9);
    out.put(std::string_view("\r\n\xC3\xA9\xC3\xA9"));
    // CR LF brings the column back to 0, and two characters of two bytes each make it 2.
    EXPECT_EQ(out.column(), 2);
    std::fclose(sink);
}

} // namespace
