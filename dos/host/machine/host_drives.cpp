#include "dos/host/machine/host_drives.h"

#include "dos/host/drive_kinds/drive_chooser.h"
#include "dos/host/drives/drive_table.h"

#include <cstdlib>

namespace dos::host {

namespace {

const DriveTable& drive_table() {
    static const DriveTable table([](const char* name) -> const char* { return std::getenv(name); },
                                  open_drive);
    return table;
}

} // namespace

uint8_t search_first(uint8_t* fcb, uint8_t* dta) {
    return first_match(drive_table(), fcb, dta);
}

} // namespace dos::host
