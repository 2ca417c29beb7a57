/*
 * Binds the FCB searches to one drive table shared by the whole process.
 */
#include "dos/host/machine/host_drives.h"

#include "dos/host/drive_kinds/drive_chooser.h"
#include "dos/host/drives/drive_table.h"
#include "dos/host/drives/fcb_search.h"
#include "dos/host/process/host_process.h"

namespace dos::host {

namespace {

const DriveTable& drive_table() {
    static const DriveTable table(host_setting, open_drive);
    return table;
}

uint8_t first(uint8_t* fcb, uint8_t* dta) {
    return first_match(drive_table(), fcb, dta);
}

} // namespace

// next_match needs no table, because the FCB itself carries the search position.
const DriveSearch environment_drives{first, next_match};

} // namespace dos::host
