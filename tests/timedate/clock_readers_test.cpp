/*
 * Checks the single-field clock and date readers against the fake machine: that each call takes
 * one fresh reading, returns its field as an unsigned byte value, and leaves its argument and the
 * output alone.
 */
#include "tests/support/fake_machine.h"
#include "timedate/clock_readers.h"

#include <gtest/gtest.h>

namespace {

// The readers take a pointer to a 16-bit integer; this cell is the argument where its value is of
// no interest.
const int16_t zero = 0;

// Every queued reading differs in all the fields checked, so a reader that took the wrong field or
// reused an earlier reading would return another number.
TEST(ClockReaders, EachReturnsItsFieldFromItsOwnReading) {
    fake::FakeMachine machine;
    machine.time_readings = {{9, 5, 3, 7}, {10, 6, 4, 8}, {11, 7, 5, 9}, {12, 8, 6, 10}};
    EXPECT_EQ(get_hour(&zero), 9);
    EXPECT_EQ(get_minute(&zero), 6);
    EXPECT_EQ(get_second(&zero), 5);
    EXPECT_EQ(get_hundredths(&zero), 10);
    EXPECT_EQ(machine.time_calls, 4);

    machine.date_readings = {{1985, 12, 25, 3}, {1986, 1, 31, 4}, {1987, 2, 1, 6}};
    EXPECT_EQ(get_month(&zero), 12);
    EXPECT_EQ(get_day(&zero), 31);
    EXPECT_EQ(get_weekday(&zero), 6);
    EXPECT_EQ(machine.date_calls, 3);
}

struct Extremes {
    dos::SystemTime time;
    dos::SystemDate date;
};

// Beyond the ends of the real ranges, the last case uses values no clock gives: sign-extended, 200
// would come back as -56 and 255 as -1.
TEST(ClockReaders, RangeEndsAndUpperBytesZero) {
    fake::FakeMachine machine;
    const Extremes cases[] = {
        {{0, 0, 0, 0}, {2026, 1, 1, 0}},
        {{23, 59, 59, 99}, {2026, 12, 31, 6}},
        // A byte with its top bit set must come back zero-extended.
        {{200, 201, 202, 255}, {2026, 250, 251, 252}},
    };
    for (const Extremes& c : cases) {
        machine.time = c.time;
        machine.date = c.date;
        EXPECT_EQ(get_hour(&zero), c.time.hour);
        EXPECT_EQ(get_minute(&zero), c.time.minute);
        EXPECT_EQ(get_second(&zero), c.time.second);
        EXPECT_EQ(get_hundredths(&zero), c.time.hundredths);
        EXPECT_EQ(get_month(&zero), c.date.month);
        EXPECT_EQ(get_day(&zero), c.date.day);
        EXPECT_EQ(get_weekday(&zero), c.date.weekday);
    }
}

// The cell starts with two different nonzero bytes, so a write to either half would most likely
// show.
TEST(ClockReaders, NeverTouchTheirArgument) {
    fake::FakeMachine machine;
    int16_t cell = 0x1234;
    get_hour(&cell);
    get_day(&cell);
    EXPECT_EQ(cell, 0x1234);
    EXPECT_TRUE(machine.output.empty());
}

} // namespace
