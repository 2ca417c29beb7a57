#include "timedate/clock_display.h"

#include "console/format/format_write.h"
#include "console/life/startup.h"
#include "timedate/clock_readers.h"
#include "timedate/days.h"
#include "timedate/time_line.h"

#include <cstdint>

namespace {

// Each format is followed by a CR and handed over with the length 32767:
// its closing parenthesis ends the scan.
constexpr uint8_t time_format[] = "(1X,'THE TIME IS ',I2,':',I2,':',I2,'.',I2)\r";
constexpr uint8_t date_format[] = "(1X,A9,I2,'/',I2,'/1985')\r";
constexpr uint16_t format_length = 32767;

const int16_t zero = 0;

// The values between the readings and the statements that write them. The
// month is kept in the minute's cell and the weekday in the hour's.
int16_t hour;
int16_t minute;
int16_t second;
int16_t hundredths;
int32_t day;

} // namespace

void timedate_main() {
    show_time();

    hour = get_hour(&zero);
    minute = get_minute(&zero);
    second = get_second(&zero);
    hundredths = get_hundredths(&zero);

    format_write_begin(0, 0, format_length, time_format);
    format_write_int16(hour);
    format_write_int16(minute);
    format_write_int16(second);
    format_write_int16(hundredths);
    format_write_end();

    minute = get_month(&zero);
    hour = get_weekday(&zero);
    day = get_day(&zero);

    format_write_begin(0, 0, format_length, date_format);
    format_write_chars(day_name_length, DAYS[hour]);
    format_write_int16(minute);
    format_write_int32(day);
    format_write_end();

    program_stop(1, 0, 0, nullptr);
}

void timedate_entry() {
    console_init();
    timedate_main();
}
