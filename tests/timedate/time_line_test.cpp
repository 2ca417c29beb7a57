/*
 * Checks the line show_time writes, first as output and then as the buffer it leaves in memory.
 * Each test sets the fake clock, calls show_time and compares bytes, with the call counts showing
 * that one call makes one reading.
 */
#include "tests/support/fake_machine.h"
#include "timedate/time_line.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// A clock reading and the exact line it must give.
struct TimeLineCase {
    dos::SystemTime time;
    const char* expected;
};

void PrintTo(const TimeLineCase& c, std::ostream* os) {
    *os << c.expected;
}

class ShowTime : public ::testing::TestWithParam<TimeLineCase> {};

TEST_P(ShowTime, WritesTwoDigitFieldsAndCrLf) {
    fake::FakeMachine machine;
    machine.time = GetParam().time;
    show_time();
    EXPECT_EQ(machine.output, GetParam().expected);
    EXPECT_EQ(machine.time_calls, 1);
}

// Covers leading zeros, both ends of the day and fields that are all different, so swapped fields
// would show.
INSTANTIATE_TEST_SUITE_P(Instants, ShowTime,
                         ::testing::Values(TimeLineCase{{9, 5, 3, 7}, "09:05:03.07\r\n"},
                                           TimeLineCase{{0, 0, 0, 0}, "00:00:00.00\r\n"},
                                           TimeLineCase{{23, 59, 59, 99}, "23:59:59.99\r\n"},
                                           TimeLineCase{{7, 8, 9, 1}, "07:08:09.01\r\n"},
                                           TimeLineCase{{10, 20, 30, 40}, "10:20:30.40\r\n"}));

// The second reading is smaller in every field, so digits left from the first line would show.
TEST(ShowTimeTwice, EachCallMakesItsOwnReading) {
    fake::FakeMachine machine;
    machine.time_readings = {{23, 59, 59, 99}, {0, 0, 0, 0}};
    show_time();
    show_time();
    EXPECT_EQ(machine.output, "23:59:59.99\r\n00:00:00.00\r\n");
    EXPECT_EQ(machine.time_calls, 2);
}

// The buffer is 14 bytes: eleven of text, CR, LF and a dollar sign, which stays in memory but is
// absent from the output the other tests expect.
TEST(TimeText, KeepsItsSeparatorsDollarAndDivisor) {
    fake::FakeMachine machine;
    machine.time = {12, 34, 56, 78};
    show_time();
    const uint8_t expected[14] = {'1', '2', ':', '3', '4',  ':',  '5',
                                  '6', '.', '7', '8', 0x0D, 0x0A, '$'};
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(time_line.time_text[i], expected[i]) << "offset " << i;
    }
    // The divisor must keep its value after the digits are made, and lie directly behind the text
    // with no padding between: at offset 14 from the text's start.
    EXPECT_EQ(time_line.digit_base, 10);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&time_line.digit_base),
              time_line.time_text + sizeof time_line.time_text);
}

} // namespace
