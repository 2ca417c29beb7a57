// Interrupt vector 0 on the host: the divide fault arrives as SIGFPE.
#pragma once

#include "dos/dos.h"

namespace dos::host {

// Puts handler on the vector. With a handler, SIGFPE enters it with frame;
// with nullptr, SIGFPE gets its default action back.
void set_divide_vector(InterruptHandler handler, InterruptFrame frame);

InterruptHandler divide_vector();

} // namespace dos::host
