// Host names in the OEM code page: each character the code page holds as
// its byte, upper-cased; the others, and broken UTF-8, as "_".
#include "dos/host/codepage/codepage.h"
#include "dos/host/codepage/oem_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct NameCase {
    uint16_t code_page;
    std::string host_name;
    std::string oem;
    std::string lost; // "x" under each byte that stands for a lost character
};

TEST(OemNames, CharactersTheCodePageHoldsAreKeptUpperCased) {
    const std::vector<NameCase> cases = {
        {437, "caf\xC3\xA9.txt", "CAF\x90.TXT", "........"},
        {850, "caf\xC3\xA9.txt", "CAF\x90.TXT", "........"},
        {437, "\xC3\x84rger.doc", "\x8ERGER.DOC", "........."},
        {437, "a\xC3\xB1o.txt", "A\xA5O.TXT", "......."},
        {437, "na\xC3\xAFve.txt", "NAIVE.TXT", "........."},
        {850, "na\xC3\xAFve.txt", "NA\xD8VE.TXT", "........."},
        {437,
         "stra\xC3\x9F"
         "e",
         "STRA\xE1"
         "E",
         "......"},
        {437,
         "\xC3\x85"
         "ngstr\xC3\xB6m",
         "\x8FNGSTR\x99M", "........"},
        {437, "\xC3\xA6r\xC3\xB8", "\x92R_", "..x"}, // 437 has no Ø
        {850, "\xC3\xA6r\xC3\xB8", "\x92R\x9D", "..."},
        {437, "\xC3\xBF", "Y", "."},
        {866, "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82.txt",
         "\x8F\x90\x88\x82\x85\x92.TXT", ".........."},
        {852,
         "\xC5\x82\xC3\xB3"
         "d\xC5\xBA",
         "\x9D\xE0"
         "D\x8D",
         "...."},
        // Outside the code page: "_", and nothing transliterated.
        {437, "\xE2\x82\xACuro.txt", "_URO.TXT", "x......."},
        {850, "\xC5\x93uvre", "_UVRE", "x...."},
        {437, "\xF0\x9F\x98\x80", "_", "x"},
        {437, "\xC2\x85", "_", "x"}, // U+0085, a C1 control
        // Not UTF-8: one "_" a byte.
        {437, "\xFF\xFE.txt", "__.TXT", "xx...."},
        {437, "caf\xC3", "CAF_", "...x"},
        {437, "\xE2\x82x", "__X", "xx."},
        {437, "\xED\xA0\x80", "___", "xxx"},
        {437, "\xC0\xAF", "__", "xx"},
        // ASCII stays for the short-name rule to judge, letters upper-cased.
        {437, "a b+c\x01_~.", "A B+C\x01_~.", "........."},
        {437, "", "", ""},
    };
    for (const NameCase& c : cases) {
        const dos::host::CodePageTable* page = dos::host::find_code_page(c.code_page);
        ASSERT_NE(page, nullptr);
        std::string out(c.host_name.size(), '\0');
        std::vector<char> lost(c.host_name.size() + 1, 0);
        bool* flags = reinterpret_cast<bool*>(lost.data());
        const auto name = dos::host::oem_upper_name(c.host_name, *page,
                                                    reinterpret_cast<uint8_t*>(out.data()), flags);
        out.resize(name.length);
        std::string marks;
        for (std::size_t i = 0; i < name.length; ++i) {
            marks += flags[i] ? 'x' : '.';
        }
        const std::string what =
            std::to_string(c.code_page) + " " + testing::PrintToString(c.host_name);
        EXPECT_EQ(out, c.oem) << what;
        EXPECT_EQ(marks, c.lost) << what;
        EXPECT_EQ(name.lossy, c.lost.find('x') != std::string::npos) << what;
        // Without the flags the bytes are the same.
        std::string again(c.host_name.size(), '\0');
        const auto plain =
            dos::host::oem_upper_name(c.host_name, *page, reinterpret_cast<uint8_t*>(again.data()));
        again.resize(plain.length);
        EXPECT_EQ(again, c.oem) << what;
        EXPECT_EQ(plain.lossy, name.lossy) << what;
    }
}

} // namespace
