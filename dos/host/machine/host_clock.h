// 2Ch and 2Ah on the host: the local time and date (TZ respected).
#pragma once

#include "dos/dos.h"

#include <ctime>

namespace dos::host {

// The fields of a broken-down local time; hundredths are the sub-second
// part truncated. A leap second shows as 59.
SystemTime time_fields(const std::tm& local, long nanoseconds);
SystemDate date_fields(const std::tm& local);

SystemTime host_time();
SystemDate host_date();

} // namespace dos::host
