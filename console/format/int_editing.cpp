#include "console/format/int_editing.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace {

bool editable_radix(uint16_t radix) {
    return radix == 2 || radix == 8 || radix == 10 || radix == 16;
}

// The digits of magnitude in radix, most significant first, upper-case
// letters above 9; "0" for zero.
std::string digits_of(uint32_t magnitude, uint16_t radix) {
    std::string digits;
    do {
        const uint32_t digit = magnitude % radix;
        digits.push_back(static_cast<char>(digit < 10 ? '0' + digit : 'A' + (digit - 10)));
        magnitude /= radix;
    } while (magnitude != 0);
    std::reverse(digits.begin(), digits.end());
    return digits;
}

} // namespace

std::optional<std::string> edit_integer(int32_t value, const IntegerEditing& editing) {
    // The smallest value is refused first because negating it below would overflow.
    if (value == std::numeric_limits<int32_t>::min() || !editable_radix(editing.radix)) {
        return std::nullopt;
    }
    const bool negative = value < 0;
    const std::string digits =
        digits_of(static_cast<uint32_t>(negative ? -value : value), editing.radix);
    const int32_t sign_room = negative ? 1 : 0;
    // Tested before the width, so a wide field does not help: in radix 2, 4095 has 12 digits and
    // passes, 4096 has 13 and is refused.
    if (sign_room + static_cast<int32_t>(digits.size()) > integer_text_room) {
        return std::nullopt;
    }

    const int32_t n = static_cast<int32_t>(digits.size());
    const int32_t k = std::max<int32_t>(n, editing.minimum_digits);
    // For -42 with width 8 and 4 minimum digits, n is 2, k is 4 and room is 3: three blanks, "-",
    // two zeros, "42".
    int32_t room = int32_t{editing.width} - sign_room - k;
    if (room < 0) {
        return std::string(editing.width, '*');
    }
    char sign = negative ? '-' : '\0';
    // The plus sign is optional and gives way when the field is full: 123 in width 3 stays "123".
    if (room > 0 && editing.plus_signs && !negative) {
        sign = '+';
        --room;
    }
    std::string field(static_cast<std::size_t>(room), ' ');
    if (sign != '\0') {
        field.push_back(sign);
    }
    field.append(static_cast<std::size_t>(k - n), '0');
    field += digits;
    return field;
}
