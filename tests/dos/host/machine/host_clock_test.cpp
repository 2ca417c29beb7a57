/*
 * Checks how a broken-down time and a nanosecond count become DOS date and time fields. Each
 * std::tm is built by hand, so no result depends on the host's clock or time zone.
 */
#include "dos/host/machine/host_clock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

// Takes the full year and a month from 1 and stores them as std::tm counts them: 2026 becomes 126,
// March becomes 2. The weekday is stored as given, not worked out from the date.
std::tm broken_down(int year, int month, int day, int hour, int minute, int second, int weekday) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_wday = weekday;
    return t;
}

TEST(HostClock, TimeFieldsTruncateHundredths) {
    struct Case {
        int hour, minute, second;
        long nanoseconds;
        int hundredths;
    };
    // A hundredth is 10,000,000 ns and the remainder is dropped: 79,999,999 gives 7, and
    // 999,999,999 gives 99 with no carry into the second.
    for (const Case& c :
         {Case{9, 5, 3, 79'999'999, 7}, Case{0, 0, 0, 0, 0}, Case{23, 59, 59, 999'999'999, 99},
          Case{12, 30, 45, 10'000'000, 1}, Case{12, 30, 45, 9'999'999, 0}}) {
        const dos::SystemTime t = dos::host::time_fields(
            broken_down(2026, 1, 1, c.hour, c.minute, c.second, 4), c.nanoseconds);
        EXPECT_EQ(t.hour, c.hour);
        EXPECT_EQ(t.minute, c.minute);
        EXPECT_EQ(t.second, c.second);
        EXPECT_EQ(t.hundredths, c.hundredths) << c.nanoseconds;
    }
}

TEST(HostClock, LeapSecondShowsAs59) {
    EXPECT_EQ(dos::host::time_fields(broken_down(2016, 12, 31, 23, 59, 60, 6), 0).second, 59);
}

TEST(HostClock, DateFieldsGiveTheFullYearAndSundayAsZero) {
    const dos::SystemDate d = dos::host::date_fields(broken_down(2026, 3, 1, 0, 0, 0, 0));
    EXPECT_EQ(d.year, 2026);
    EXPECT_EQ(d.month, 3);
    EXPECT_EQ(d.day, 1);
    EXPECT_EQ(d.weekday, 0);
    const dos::SystemDate e = dos::host::date_fields(broken_down(1985, 12, 31, 0, 0, 0, 2));
    EXPECT_EQ(e.year, 1985);
    EXPECT_EQ(e.month, 12);
    EXPECT_EQ(e.day, 31);
    EXPECT_EQ(e.weekday, 2);
}

} // namespace
