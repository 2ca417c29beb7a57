#include "dos/host/machine/host_clock.h"

#include <windows.h>

namespace dos::host {

namespace {

// The local time as Windows keeps it, in the fields of a broken-down time.
std::tm local_fields(const SYSTEMTIME& now) {
    std::tm local{};
    local.tm_year = now.wYear - 1900;
    local.tm_mon = now.wMonth - 1;
    local.tm_mday = now.wDay;
    local.tm_wday = now.wDayOfWeek;
    local.tm_hour = now.wHour;
    local.tm_min = now.wMinute;
    local.tm_sec = now.wSecond;
    return local;
}

} // namespace

SystemTime host_time() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return time_fields(local_fields(now), static_cast<long>(now.wMilliseconds) * 1'000'000);
}

SystemDate host_date() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return date_fields(local_fields(now));
}

} // namespace dos::host
