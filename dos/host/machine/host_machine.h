// The DOS services on the host.
#pragma once

#include "dos/dos.h"

#include <cstdint>

namespace dos::host {

// The directory search (DOS functions 11h and 12h) of a machine's drives.
struct DriveSearch {
    uint8_t (*first)(uint8_t* fcb, uint8_t* dta);
    uint8_t (*next)(uint8_t* fcb, uint8_t* dta);
};

// The one host machine of the process, made on first use with the drives
// given then. A machine given no drives has none: every search finds
// nothing, and no drive kind is linked into a program that never searches.
Machine& host_machine(const DriveSearch* drives = nullptr);

// Puts the host machine in force for the DOS services: the first thing a
// program's main does.
inline void install_host_machine(const DriveSearch* drives = nullptr) {
    use_machine(&host_machine(drives));
}

} // namespace dos::host
