/*
 * Turns a host time into packed fields, with a time that local_time cannot convert taking the 1980
 * floor.
 */
#include "dos/host/drives/dos_time.h"

namespace dos::host {

DosTimestamp dos_timestamp(std::time_t t) {
    std::tm local{};
    // tm_year counts from 1900, so 80 is 1980 and 207 is 2107.
    if (!local_time(t, local) || local.tm_year < 80) {
        return {0, (1 << 5) | 1};
    }
    if (local.tm_year > 207) {
        return {static_cast<uint16_t>(23 << 11 | 59 << 5 | 29),
                static_cast<uint16_t>(127 << 9 | 12 << 5 | 31)};
    }
    const int second = local.tm_sec > 59 ? 59 : local.tm_sec; // a leap second
    return {
        static_cast<uint16_t>(local.tm_hour << 11 | local.tm_min << 5 | second / 2),
        static_cast<uint16_t>((local.tm_year - 80) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday)};
}

} // namespace dos::host
