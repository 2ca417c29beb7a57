// The names of the days of the week, 9 bytes each, blank-padded; entry
// d + 1 (counting from 1) names weekday d, 0 being Sunday.
#pragma once

#include <cstdint>

inline constexpr int day_name_length = 9;
extern const uint8_t DAYS[7][day_name_length];
