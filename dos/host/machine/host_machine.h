// The DOS services on Linux.
#pragma once

#include "dos/dos.h"

namespace dos::host {

// The one host machine of the process, made on first use.
Machine& host_machine();

// Puts the host machine in force for the DOS services: the first thing a
// program's main does.
inline void install_host_machine() {
    use_machine(&host_machine());
}

} // namespace dos::host
