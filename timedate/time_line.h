// The bare time line "HH:MM:SS.hh" CR LF, written straight through DOS.
#pragma once

#include <cstdint>

// The "$"-ended line with its digits, and the divisor stored right after it.
struct TimeLine {
    uint8_t time_text[14];
    uint8_t digit_base;
};

extern TimeLine time_line;
extern const uint8_t digit_chars[16];

void show_time();
