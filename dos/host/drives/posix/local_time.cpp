/*
 * Uses localtime_r, which fills the caller's tm, not shared storage.
 */
#include "dos/host/drives/dos_time.h"

#include <time.h>

namespace dos::host {

bool local_time(std::time_t t, std::tm& local) {
    return localtime_r(&t, &local) != nullptr;
}

} // namespace dos::host
