// Host times as the date and time words of a directory entry.
#pragma once

#include <cstdint>
#include <ctime>

namespace dos::host {

struct DosTimestamp {
    uint16_t time; // hour << 11 | minute << 5 | second / 2
    uint16_t date; // (year - 1980) << 9 | month << 5 | day
};

// The local time of t, held to the range a directory entry can show
// (1980-01-01 00:00:00 to 2107-12-31 23:59:58).
DosTimestamp dos_timestamp(std::time_t t);

// The local time of t into local (the platform's own call); false when
// there is none.
bool local_time(std::time_t t, std::tm& local);

} // namespace dos::host
