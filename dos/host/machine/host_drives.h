// 11h and 12h on the host: the FCB directory search over the process's
// drive table, which is made from the environment when first searched,
// its drives opened by the drive kinds' chooser.
#pragma once

#include "dos/host/drives/fcb_search.h"

#include <cstdint>

namespace dos::host {

// A search for first match: takes a fresh snapshot of the drive's current
// directory and copies the first match into dta (drive byte and 32-byte
// entry). The search position is kept in the FCB's DOS area.
uint8_t search_first(uint8_t* fcb, uint8_t* dta);
// The next match of the search whose position the FCB holds.
inline uint8_t search_next(uint8_t* fcb, uint8_t* dta) {
    return next_match(fcb, dta);
}

} // namespace dos::host
