// The FCB directory search over a drive table: 11h takes a snapshot of the
// drive's current directory, 12h walks it. One search runs at a time; its
// position is kept in the FCB's DOS area (bytes 12 to 36), so a new 11h
// always starts afresh and a 12h with an FCB that holds no position of the
// running search finds nothing.
#pragma once

#include "dos/host/drives/drive_table.h"

#include <cstdint>

namespace dos::host {

// The first entry of the FCB's drive that is an ordinary file and matches
// its 11 pattern bytes, into dta (drive byte, 1 = A, and the 32-byte
// entry): 00h, or FFh when there is none or no such drive.
uint8_t first_match(const DriveTable& table, uint8_t* fcb, uint8_t* dta);
// The next match of the search the FCB holds: 00h, or FFh when no more.
uint8_t next_match(uint8_t* fcb, uint8_t* dta);

} // namespace dos::host
