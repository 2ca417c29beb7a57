/*
 * Converts broken-down local time to DOS fields, for either platform's clock reading.
 */
#include "dos/host/machine/host_clock.h"

namespace dos::host {

SystemTime time_fields(const std::tm& local, long nanoseconds) {
    // One hundredth is 10,000,000 ns, so 987,654,321 ns gives 98.
    return SystemTime{static_cast<uint8_t>(local.tm_hour), static_cast<uint8_t>(local.tm_min),
                      static_cast<uint8_t>(local.tm_sec > 59 ? 59 : local.tm_sec),
                      static_cast<uint8_t>(nanoseconds / 10'000'000)};
}

// Year 124 and month 0 become 2024 and 1.
SystemDate date_fields(const std::tm& local) {
    return SystemDate{static_cast<uint16_t>(local.tm_year + 1900),
                      static_cast<uint8_t>(local.tm_mon + 1), static_cast<uint8_t>(local.tm_mday),
                      static_cast<uint8_t>(local.tm_wday)};
}

} // namespace dos::host
