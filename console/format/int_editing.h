// Iw and Iw.m editing of integers: right-justified, blank-filled on the
// left, the sign directly in front of the digits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct IntegerEditing {
    uint16_t width;
    uint16_t minimum_digits;
    bool plus_signs;
    uint16_t radix; // 2, 8, 10 or 16
};

// The longest converted text, sign included, that can be edited.
inline constexpr int integer_text_room = 12;

// The field of width bytes for value; nothing when the value cannot be
// converted (-2147483648, a base other than 2, 8, 10 and 16, or a text
// longer than integer_text_room).
std::optional<std::string> edit_integer(int32_t value, const IntegerEditing& editing);
