/*
 * Checks how a complete token text becomes a 32-bit integer, with no typed lines or machine
 * involved. Each case pairs a text with the value it must give, or with nullopt where it must be
 * refused, and a single parameterised test passes the text through a small adapter and compares
 * the results. The cases are independent of each other and share no state.
 */
#include "console/list_read/parse_integer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

// Hands over bytes and a 16-bit length, so a text must stay below 65536 characters. Seen as
// uint8_t, "\xff" is 255 and not a negative char.
std::optional<int32_t> parse(const std::string& text) {
    return parse_integer(reinterpret_cast<const uint8_t*>(text.data()),
                         static_cast<uint16_t>(text.size()));
}

struct ParseCase {
    std::string text;
    std::optional<int32_t> expected;
};

// The quotes make blanks and the empty text visible in a failure message.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class ParseIntegerTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseIntegerTest, GivesValueOrFails) {
    EXPECT_EQ(parse(GetParam().text), GetParam().expected);
}

// Refusal is distinct from the value 0: "-" and "   " give 0, the empty text fails.
constexpr std::nullopt_t fails = std::nullopt;

// A missing or zero radix means 16, so "#1F" and "000#1F" both give 1 * 16 + 15 = 31. A digit must
// be below the radix: "1#0" passes, "1#1" fails.
INSTANTIATE_TEST_SUITE_P(
    Tokens, ParseIntegerTest,
    ::testing::Values(
        // Plain decimal, signs, surrounding blanks and TABs.
        ParseCase{"", fails}, ParseCase{"3", 3}, ParseCase{"003", 3}, ParseCase{"+3", 3},
        ParseCase{"-3", -3}, ParseCase{"  3  ", 3}, ParseCase{"\t-3\t", -3}, ParseCase{"   ", 0},
        ParseCase{"-", 0}, ParseCase{"+", 0}, ParseCase{"3 4", fails}, ParseCase{"- 3", fails},
        ParseCase{"3-", fails}, ParseCase{"--3", fails}, ParseCase{"+-3", fails},
        ParseCase{"3.0", fails}, ParseCase{"3A", fails}, ParseCase{"A", fails},
        ParseCase{"1E2", fails}, ParseCase{"1,2", fails},
        // 32-bit limits: the magnitude stops at 2147483647.
        ParseCase{"2147483647", 2147483647}, ParseCase{"-2147483647", -2147483647},
        ParseCase{"2147483648", fails}, ParseCase{"-2147483648", fails},
        ParseCase{"99999999999", fails}, ParseCase{"#7FFFFFFF", 2147483647},
        ParseCase{"#80000000", fails}, ParseCase{"2#1111111111111111111111111111111", 2147483647},
        ParseCase{"2#10000000000000000000000000000000", fails},
        // Radix prefixes.
        ParseCase{"#", 0}, ParseCase{"10#", 0}, ParseCase{"#1F", 31}, ParseCase{"#1f", 31},
        ParseCase{"16#1f", 31}, ParseCase{"0#1F", 31}, ParseCase{"000#1F", 31},
        ParseCase{"2#101", 5}, ParseCase{"8#17", 15}, ParseCase{"8#19", fails},
        ParseCase{"36#Z", 35}, ParseCase{"36#z", 35}, ParseCase{"36#10", 36},
        ParseCase{"37#1", fails}, ParseCase{"1#0", 0}, ParseCase{"1#000", 0},
        ParseCase{"1#1", fails}, ParseCase{"10#99", 99}, ParseCase{"-#FF", -255},
        ParseCase{"+16#FF", 255}, ParseCase{"#-FF", fails}, ParseCase{"#+FF", fails},
        ParseCase{"#1#2", fails}, ParseCase{"1F#1", fails}, ParseCase{" #FF ", 255},
        ParseCase{"# FF", fails}, ParseCase{"#FF G", fails},
        // Digit values past "Z" and "z" are never below a radix of 36 or less.
        ParseCase{"36#[", fails}, ParseCase{"36#`", fails}, ParseCase{"36#{", fails},
        ParseCase{"36#\x7f", fails}, ParseCase{"36#\xff", fails},
        // Characters below "A" other than digits and "#" fail.
        ParseCase{"36#@", fails}, ParseCase{"3:", fails}, ParseCase{"3'", fails},
        ParseCase{"3*", fails}));

} // namespace
