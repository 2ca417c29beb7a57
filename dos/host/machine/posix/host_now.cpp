#include "dos/host/machine/host_clock.h"

#include <time.h>

namespace dos::host {

namespace {

struct LocalNow {
    std::tm local;
    long nanoseconds;
};

// The time zone (TZ, or /etc/localtime) is read once, at the first reading
// of the clock: tzset at each reading would look at the zone file again
// every time, for a zone that does not change within a run.
void read_time_zone_once() {
    static const bool read = (::tzset(), true);
    (void)read;
}

LocalNow local_now() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    read_time_zone_once();
    LocalNow result{};
    ::localtime_r(&now.tv_sec, &result.local);
    result.nanoseconds = now.tv_nsec;
    return result;
}

} // namespace

SystemTime host_time() {
    const LocalNow now = local_now();
    return time_fields(now.local, now.nanoseconds);
}

SystemDate host_date() {
    return date_fields(local_now().local);
}

} // namespace dos::host
