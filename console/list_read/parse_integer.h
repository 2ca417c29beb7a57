// Turning the text of one free-form value into a 32-bit integer: blanks,
// a sign, an optional radix prefix ending in "#", then digits of that radix.
#pragma once

#include <cstdint>
#include <optional>

// The value of the length characters at chars, or nothing when they are not
// a valid integer (an empty text included).
std::optional<int32_t> parse_integer(const uint8_t* chars, uint16_t length);
