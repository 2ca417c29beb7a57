// The two five-character number fields of the error report, filled from the
// right digit by digit while the remaining value is not zero.
#pragma once

#include <array>
#include <cstdint>

using NumberField = std::array<char, 5>;

// "    0" style: right-aligned with leading blanks.
constexpr NumberField decimal_field(uint16_t value) {
    NumberField field{' ', ' ', ' ', ' ', '0'};
    for (int i = 4; value != 0 && i >= 0; --i) {
        field[i] = static_cast<char>('0' + value % 10);
        value = static_cast<uint16_t>(value / 10);
    }
    return field;
}

// " 0000" style: a blank, then four upper-case hexadecimal digits.
constexpr NumberField hex_field(uint16_t value) {
    constexpr char digits[] = "0123456789ABCDEF";
    NumberField field{' ', '0', '0', '0', '0'};
    for (int i = 4; value != 0 && i >= 1; --i) {
        field[i] = digits[value & 0xF];
        value = static_cast<uint16_t>(value >> 4);
    }
    return field;
}
