// The DOS services on Linux.
#pragma once

#include "dos/dos.h"

namespace dos::host {

// The one host machine of the process, made on first use.
Machine& host_machine();

} // namespace dos::host
