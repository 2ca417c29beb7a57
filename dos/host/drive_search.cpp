/*
 * Passes FCB searches on; only the first search is given the drive table.
 */
#include "dos/host/drive_search.h"

#include "dos/host/drive_table.h"
#include "dos/host/fcb_search.h"

namespace dos::host {

uint8_t search_first(uint8_t* fcb, uint8_t* dta) {
    return first_match(drive_table(), fcb, dta);
}

uint8_t search_next(uint8_t* fcb, uint8_t* dta) {
    return next_match(fcb, dta);
}

} // namespace dos::host
