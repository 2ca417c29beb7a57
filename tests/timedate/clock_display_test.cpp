/*
 * Runs the whole timedate program against the fake machine and compares its complete output, byte
 * for byte. Clock and date readings are queued beforehand, so the text also shows which reading
 * each field came from, and the call counts show how many were made.
 */
#include "console/life/startup.h"
#include "tests/support/fake_machine.h"
#include "timedate/clock_display.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

void run_timedate() {
    program_start(timedate_entry);
}

// The bare line and the later line get separate readings, so a value carried over from the first
// would show in the second.
struct TimedateCase {
    dos::SystemTime bare;  // the reading of the bare line
    dos::SystemTime later; // the readings of the four readers
    dos::SystemDate date;
    const char* expected;
};

// Found by GoogleTest to print a case by its expected text.
void PrintTo(const TimedateCase& c, std::ostream* os) {
    *os << c.expected;
}

class TimedateRun : public ::testing::TestWithParam<TimedateCase> {};

// Five clock readings: one for the bare line and one for each of the four fields after it.
TEST_P(TimedateRun, WritesTheWholeOutput) {
    const TimedateCase& run = GetParam();
    fake::FakeMachine machine;
    machine.time_readings = {run.bare, run.later, run.later, run.later, run.later};
    machine.date = run.date;
    EXPECT_EQ(fake::run_to_end(run_timedate), 0);
    EXPECT_EQ(machine.output, run.expected);
    EXPECT_EQ(machine.time_calls, 5);
    EXPECT_EQ(machine.date_calls, 3);
}

// The cases cover blank padding to two places (9 gives " 9"), and day names padded to nine, so
// WEDNESDAY runs straight into the date. The year prints as 1985 even when the reading says 2026
// or 2031.
INSTANTIATE_TEST_SUITE_P(
    Days, TimedateRun,
    ::testing::Values(
        TimedateCase{{9, 5, 3, 7},
                     {9, 5, 3, 12},
                     {1985, 1, 5, 6},
                     "09:05:03.07\r\nTHE TIME IS  9: 5: 3.12\r\nSATURDAY  1/ 5/1985\r\n"
                     "Stop - Program terminated.\r\n"},
        TimedateCase{{23, 59, 59, 99},
                     {23, 59, 59, 99},
                     {2026, 12, 20, 0},
                     "23:59:59.99\r\nTHE TIME IS 23:59:59.99\r\nSUNDAY   12/20/1985\r\n"
                     "Stop - Program terminated.\r\n"},
        TimedateCase{{0, 0, 0, 0},
                     {0, 0, 0, 1},
                     {1985, 12, 25, 3},
                     "00:00:00.00\r\nTHE TIME IS  0: 0: 0. 1\r\nWEDNESDAY12/25/1985\r\n"
                     "Stop - Program terminated.\r\n"},
        TimedateCase{{7, 8, 9, 1},
                     {10, 20, 30, 40},
                     {2031, 1, 1, 3},
                     "07:08:09.01\r\nTHE TIME IS 10:20:30.40\r\nWEDNESDAY 1/ 1/1985\r\n"
                     "Stop - Program terminated.\r\n"}));

// After the bare line, hour 9 comes from the second reading, and minute 0, second 0 and hundredths
// 3 from the next three, giving a time that no single reading held. Likewise month 6 is from the
// first date reading, while day 1 and MONDAY are from later ones.
TEST(TimedateReadings, EachReaderReadsTheClockAgain) {
    // Readings that straddle a tick show up field by field.
    fake::FakeMachine machine;
    machine.time_readings = {
        {9, 59, 59, 99}, {9, 59, 59, 99}, {10, 0, 0, 0}, {10, 0, 0, 0}, {10, 0, 0, 3}};
    machine.date_readings = {{1985, 6, 30, 0}, {1985, 7, 1, 1}, {1985, 7, 1, 1}};
    EXPECT_EQ(fake::run_to_end(run_timedate), 0);
    EXPECT_EQ(machine.output, "09:59:59.99\r\nTHE TIME IS  9: 0: 0. 3\r\n"
                              "MONDAY    6/ 1/1985\r\nStop - Program terminated.\r\n");
}

} // namespace
