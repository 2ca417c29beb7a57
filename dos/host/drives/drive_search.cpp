/*
 * Runs the first-match search against the drive table that drive_table() gives.
 */
#include "dos/host/drives/drive_search.h"

#include "dos/host/drives/drive_table.h"

namespace dos::host {

uint8_t search_first(uint8_t* fcb, uint8_t* dta) {
    return first_match(drive_table(), fcb, dta);
}

} // namespace dos::host
