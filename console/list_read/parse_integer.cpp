/*
 * Converts a token to a signed 32-bit value in one pass from left to right. The phase tells
 * whether the number is still to come, running or closed by a blank, and value collects the radix
 * as well as the number itself. The pass gives up with no value at the first character that does
 * not fit.
 */
#include "console/list_read/parse_integer.h"

#include <limits>

namespace {

enum class Phase : uint8_t { Before, InNumber, After };

constexpr uint8_t blank = 0x20;
constexpr uint8_t tab = 0x09;
constexpr int32_t largest_radix = 36;

// The digit value of c; characters below "A" that are not decimal digits
// have none (-1). Letters in either case count from 10, and everything
// past "Z" or "z" goes on counting.
int32_t digit_value(uint8_t c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a') {
        return c - 0x57;
    }
    if (c >= 'A') {
        return c - 0x37;
    }
    return -1;
}

// value * radix + digit, or nothing when a step leaves the 32-bit range.
std::optional<int32_t> shift_in(int32_t value, int32_t radix, int32_t digit) {
    constexpr int64_t top = std::numeric_limits<int32_t>::max();
    constexpr int64_t bottom = std::numeric_limits<int32_t>::min();
    // Formed in 64 bits, so that an overflow can be tested after the multiplication.
    const int64_t product = int64_t{value} * radix;
    if (product > top || product < bottom) {
        return std::nullopt;
    }
    const int64_t sum = product + digit;
    if (sum > top || sum < bottom) {
        return std::nullopt;
    }
    return static_cast<int32_t>(sum);
}

} // namespace

std::optional<int32_t> parse_integer(const uint8_t* chars, uint16_t length) {
    if (length == 0) {
        return std::nullopt;
    }
    int32_t value = 0;
    int32_t radix = 10;
    bool prefix_read = false;
    bool negative = false;
    Phase phase = Phase::Before;

    for (uint16_t i = 0; i < length; ++i) {
        const uint8_t c = chars[i];
        if (c == blank || c == tab) {
            // A blank closes the number: "12 " is 12, but "1 2" and "- 5" are refused.
            if (phase == Phase::InNumber) {
                phase = Phase::After;
            }
            continue;
        }
        if (phase == Phase::After) {
            return std::nullopt;
        }
        if (phase == Phase::Before && (c == '-' || c == '+')) {
            negative = c == '-';
            phase = Phase::InNumber;
            continue;
        }
        phase = Phase::InNumber;
        const int32_t digit = digit_value(c);
        if (digit < 0) {
            if (c != '#' || prefix_read) {
                return std::nullopt;
            }
            if (value > largest_radix) {
                return std::nullopt;
            }
            // In 16#1F the 16 read so far becomes the radix and value restarts, giving 1 * 16 + 15
            // = 31. A bare # selects 16.
            radix = value == 0 ? 16 : value;
            value = 0;
            prefix_read = true;
            continue;
        }
        // Characters past "Z" or "z" count from 36, so they are refused here under every radix.
        if (digit >= radix) {
            return std::nullopt;
        }
        const std::optional<int32_t> next = shift_in(value, radix, digit);
        if (!next) {
            return std::nullopt;
        }
        value = *next;
    }
    // The magnitude is built as a positive number, so the lowest result is -2147483647 and the
    // negation cannot overflow.
    return negative ? -value : value;
}
