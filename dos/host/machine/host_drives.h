// 11h and 12h on the host: the FCB directory search over the process's
// drive table, which is made from the environment when first searched,
// its drives opened by the drive kinds' chooser.
#pragma once

#include "dos/host/machine/host_machine.h"

namespace dos::host {

// The drives DOS_DRIVE_A ... DOS_DRIVE_Z name. A search for first match
// takes a fresh snapshot of the drive's current directory and copies the
// first match into the DTA (drive byte and 32-byte entry); the search
// position is kept in the FCB's DOS area.
extern const DriveSearch environment_drives;

} // namespace dos::host
