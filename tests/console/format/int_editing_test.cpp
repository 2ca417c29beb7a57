/*
 * Checks how one integer becomes a field of fixed width. Each table row gives a value, its editing
 * and the expected result, and check() compares them one by one. Two kinds of failure are kept
 * apart: a number too long for its field gives asterisks, while a number or radix that cannot be
 * edited at all gives no field.
 */
#include "console/format/int_editing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Row {
    int32_t value;
    IntegerEditing editing;
    // Holds nullopt when the edit is refused; a field of asterisks is a normal result.
    std::optional<std::string> field;
};

void check(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        EXPECT_EQ(edit_integer(row.value, row.editing), row.field)
            << row.value << " I" << row.editing.width << "." << row.editing.minimum_digits
            << " plus " << row.editing.plus_signs << " radix " << row.editing.radix;
    }
}

// Members in order: width, minimum digits, plus signs, radix.
constexpr IntegerEditing i2{2, 0, false, 10};

TEST(IntegerEditing, I2Rows) {
    check({
        {0, i2, " 0"},
        {7, i2, " 7"},
        {10, i2, "10"},
        {99, i2, "99"},
        {100, i2, "**"},
        {-1, i2, "-1"},
        {-10, i2, "**"},
        {-9, i2, "-9"},
    });
}

TEST(IntegerEditing, WidthsAndMinimumDigits) {
    // Zeros fill up to the minimum digits between the sign and the number, and the sign needs a
    // place of its own: -7 with three digits takes four characters, so width 4 gives "-007" and
    // width 3 gives asterisks.
    check({
        {5, {1, 0, false, 10}, "5"},
        {-5, {1, 0, false, 10}, "*"},
        {12345, {8, 0, false, 10}, "   12345"},
        {2147483647, {10, 0, false, 10}, "2147483647"},
        {2147483647, {9, 0, false, 10}, "*********"},
        {-2147483647, {11, 0, false, 10}, "-2147483647"},
        {-2147483647, {12, 0, false, 10}, " -2147483647"},
        {7, {5, 3, false, 10}, "  007"},
        {-7, {5, 3, false, 10}, " -007"},
        {-7, {4, 3, false, 10}, "-007"},
        {-7, {3, 3, false, 10}, "***"},
        {0, {4, 0, false, 10}, "   0"},
        {0, {4, 2, false, 10}, "  00"},
        {1234, {6, 2, false, 10}, "  1234"},
        {5, {3, 9, false, 10}, "***"},
    });
}

TEST(IntegerEditing, PlusSignsOnlyWithRoomToSpare) {
    // A plus sign is dropped when it does not fit: 15 in width 2 stays "15". A minus sign never
    // is; the field turns to asterisks instead. Zero counts as positive.
    check({
        {5, {3, 0, true, 10}, " +5"},
        {5, {2, 0, true, 10}, "+5"},
        {15, {2, 0, true, 10}, "15"},
        {0, {2, 0, true, 10}, "+0"},
        {-5, {3, 0, true, 10}, " -5"},
        {7, {5, 3, true, 10}, " +007"},
        {7, {4, 3, true, 10}, "+007"},
        {7, {3, 3, true, 10}, "007"},
    });
}

TEST(IntegerEditing, Radixes) {
    // Negative numbers are a minus sign and the digits of the magnitude, not two's complement:
    // -255 is "-FF".
    check({
        {255, {4, 0, false, 16}, "  FF"},
        {-255, {4, 0, false, 16}, " -FF"},
        {0x7FFFFFFF, {8, 0, false, 16}, "7FFFFFFF"},
        {8, {3, 0, false, 8}, " 10"},
        {2147483647, {11, 0, false, 8}, "17777777777"},
        {-2147483647, {12, 0, false, 8}, "-17777777777"},
        {5, {4, 0, false, 2}, " 101"},
        {5, {6, 5, true, 2}, "+00101"},
        {4095, {12, 0, false, 2}, "111111111111"},
        {-2047, {12, 0, false, 2}, "-11111111111"},
        {42, {4, 0, false, 10}, "  42"},
    });
}

TEST(IntegerEditing, Refusals) {
    // The magnitude of INT32_MIN, 2147483648, does not fit in 32 signed bits; the next value up is
    // edited normally. 4096 has 13 binary digits, and -2048 has 12 and a sign. Both are refused
    // although width 20 has room.
    check({
        {INT32_MIN, i2, std::nullopt},
        {INT32_MIN, {20, 0, false, 16}, std::nullopt},
        {INT32_MIN + 1, {2, 0, false, 10}, "**"},
        {5, {4, 0, false, 0}, std::nullopt},
        {5, {4, 0, false, 3}, std::nullopt},
        {5, {4, 0, false, 12}, std::nullopt},
        // Longer than twelve characters, sign included.
        {4096, {20, 0, false, 2}, std::nullopt},
        {-2048, {20, 0, false, 2}, std::nullopt},
    });
}

} // namespace
