// The clock and calendar readers: each makes its own DOS request and returns
// one field, zero-extended. The argument is the address of a cell the reader
// neither reads nor writes.
#pragma once

#include <cstdint>

int16_t get_hour(const int16_t* unused);
int16_t get_minute(const int16_t* unused);
int16_t get_second(const int16_t* unused);
int16_t get_hundredths(const int16_t* unused);
int16_t get_month(const int16_t* unused);
int16_t get_day(const int16_t* unused);
int16_t get_weekday(const int16_t* unused);
