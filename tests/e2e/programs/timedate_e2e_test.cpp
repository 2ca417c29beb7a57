/*
 * Runs timedate with the clock stopped at chosen instants and compares its complete output byte
 * for byte. Each instant is a parameter: the fixture first asks for faketime, then the test body
 * starts the program through it and checks output, error stream and exit status. The runs share no
 * state, so a new instant needs only another row in the list at the end.
 */
#include "tests/support/required_tools.h"
#include "tests/support/run_process.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// Runs timedate under a frozen clock (faketime) in UTC.
e2e::ProcessResult run_at(const std::string& instant) {
    e2e::ProcessOptions options;
    // With -f, a plain date and time holds the clock still, which is why the hundredths can be
    // expected as 00; a leading @ would let it run on.
    options.wrapper = {"faketime", "-f", instant};
    // Without a fixed TZ the expected hours would depend on the host. faketime works by preloading
    // a library, which AddressSanitizer rejects at startup unless its link order check is off.
    options.env = {{"TZ", "UTC"}, {"ASAN_OPTIONS", "verify_asan_link_order=0"}};
    return e2e::run_process(TIMEDATE_PATH, options);
}

struct Instant {
    const char* faketime;
    const char* expected;
};

// googletest finds this by argument-dependent lookup and shows the instant for a failing case
// instead of the struct's raw bytes.
void PrintTo(const Instant& instant, std::ostream* os) {
    *os << instant.faketime;
}

class Timedate : public ::testing::TestWithParam<Instant> {
  protected:
    void SetUp() override { e2e::require_tools({"faketime"}); }
};

TEST_P(Timedate, WritesTheWholeOutputForAFixedInstant) {
    const auto result = run_at(GetParam().faketime);
    ASSERT_FALSE(result.timed_out);
    EXPECT_EQ(result.out, GetParam().expected);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exit_status, 0);
}

// The weekday follows the clock's real year although the printed year is fixed: the 2026 row
// expects TUESDAY, while that day in 1985 was a Sunday.
INSTANTIATE_TEST_SUITE_P(
    FrozenClock, Timedate,
    ::testing::Values(
        Instant{"1985-01-05 09:05:03", "09:05:03.00\r\nTHE TIME IS  9: 5: 3. 0\r\n"
                                       "SATURDAY  1/ 5/1985\r\nStop - Program terminated.\r\n"},
        Instant{"1985-01-06 23:59:59", "23:59:59.00\r\nTHE TIME IS 23:59:59. 0\r\n"
                                       "SUNDAY    1/ 6/1985\r\nStop - Program terminated.\r\n"},
        Instant{"1985-12-25 00:00:00", "00:00:00.00\r\nTHE TIME IS  0: 0: 0. 0\r\n"
                                       "WEDNESDAY12/25/1985\r\nStop - Program terminated.\r\n"},
        // Whatever the host's year, the line ends in 1985.
        Instant{"2026-12-22 14:30:07", "14:30:07.00\r\nTHE TIME IS 14:30: 7. 0\r\n"
                                       "TUESDAY  12/22/1985\r\nStop - Program terminated.\r\n"},
        // Past the end of a 32-bit time_t (2^31 seconds), and a leap day
        // after it: the clock and the weekday stay right on 32-bit hosts.
        Instant{"2038-01-19 03:14:08", "03:14:08.00\r\nTHE TIME IS  3:14: 8. 0\r\n"
                                       "TUESDAY   1/19/1985\r\nStop - Program terminated.\r\n"},
        Instant{"2040-02-29 23:59:59", "23:59:59.00\r\nTHE TIME IS 23:59:59. 0\r\n"
                                       "WEDNESDAY 2/29/1985\r\nStop - Program terminated.\r\n"}));

} // namespace
