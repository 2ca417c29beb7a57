// 2Ch and 2Ah through the real host layer: the local time under TZ.
#include "tests/support/run_process.h"

#include <gtest/gtest.h>

#include <ctime>
#include <sstream>
#include <string>

namespace {

using e2e::exited_with;
using e2e::program;
using e2e::run;

struct Reading {
    int hour, minute, second, hundredths, year, month, day, weekday;
};

// The checks are EXPECT_ because ASSERT_ returns void and cannot be used in a function that
// returns a value, so the caller goes on with r even after a failure.
Reading read_clock(const std::string& tz) {
    const auto f = run(program("clock_probe"), {}, "", {{"TZ", tz}});
    EXPECT_TRUE(exited_with(f, 0));
    // "HH:MM:SS.hh YYYY-MM-DD W", read as eight numbers.
    std::string numbers = f.out;
    // Left in place, a ":" would stop the extraction, and "-05" would be read as month -5 without
    // an error.
    for (char& ch : numbers) {
        if (ch == ':' || ch == '.' || ch == '-') {
            ch = ' ';
        }
    }
    std::istringstream in(numbers);
    // Zeroed, so that fields after a failed extraction still have a defined value.
    Reading r{};
    in >> r.hour >> r.minute >> r.second >> r.hundredths >> r.year >> r.month >> r.day >> r.weekday;
    EXPECT_FALSE(in.fail()) << f.out;
    return r;
}

TEST(HostConsoleClock, FieldsInRange) {
    const Reading r = read_clock("UTC0");
    // No field can be negative, as every "-" was blanked before parsing.
    EXPECT_GE(r.hour, 0);
    EXPECT_LE(r.hour, 23);
    EXPECT_LE(r.minute, 59);
    EXPECT_LE(r.second, 59);
    EXPECT_LE(r.hundredths, 99);
    EXPECT_GE(r.month, 1);
    EXPECT_LE(r.month, 12);
    EXPECT_GE(r.day, 1);
    EXPECT_LE(r.day, 31);
    EXPECT_LE(r.weekday, 6);
    EXPECT_GE(r.year, 2024);
}

TEST(HostConsoleClock, TzIsRespected) {
    // UTC, and 14 hours east of it (the POSIX form needs no zone files).
    // Retried in case a minute boundary falls between the readings.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::time_t before = std::time(nullptr);
        // Both probe runs lie between before and after, so if those share a minute, both readings
        // belong to it. Seconds may differ and are not compared.
        const Reading utc = read_clock("UTC0");
        const Reading east = read_clock("XXX-14");
        const std::time_t after = std::time(nullptr);
        std::tm now{};
        ::gmtime_r(&before, &now);
        if (before / 60 != after / 60) {
            continue;
        }
        EXPECT_EQ(utc.hour, now.tm_hour);
        EXPECT_EQ(utc.minute, now.tm_min);
        EXPECT_EQ(utc.year, now.tm_year + 1900);
        EXPECT_EQ(utc.month, now.tm_mon + 1);
        EXPECT_EQ(utc.day, now.tm_mday);
        EXPECT_EQ(utc.weekday, now.tm_wday);

        // Adding the offset and splitting the sum as UTC gives the local time there: 12:30 UTC
        // becomes 02:30 on the next day, so day and weekday can differ while the minute stays.
        const std::time_t shifted = before + 14 * 3600;
        std::tm there{};
        ::gmtime_r(&shifted, &there);
        EXPECT_EQ(east.hour, there.tm_hour);
        EXPECT_EQ(east.minute, utc.minute);
        EXPECT_EQ(east.day, there.tm_mday);
        EXPECT_EQ(east.weekday, there.tm_wday);
        return;
    }
    FAIL() << "no two readings within one minute";
}

} // namespace
