// The three ways of reading a format text: byte by byte, by tokens that skip
// blanks and fold lower case, and by numbers whose digits may stand apart.
#pragma once

#include "console/format/format_state.h"

#include <cstdint>
#include <optional>

// The byte at the position, unchanged; beyond the length, error 1200.
uint8_t raw_read(FormatState& state);

// The next byte other than a blank (20h), in upper case if it is a letter.
uint8_t token_read(FormatState& state);

// Steps back over the byte read last.
void put_back(FormatState& state);

constexpr bool is_format_digit(uint8_t byte) {
    return byte >= '0' && byte <= '9';
}

// The number that starts with first_digit (a token already read): further
// digits are gathered in 16 bits, and the first token that is not a digit is
// put back.
uint16_t read_number(FormatState& state, uint8_t first_digit);

// Reads a token: a digit starts a number, which is returned; any other token
// is put back and nothing is returned.
std::optional<uint16_t> number_follows(FormatState& state);
