// Interrupt vector 0 on the host: the divide fault arrives as SIGFPE.
#pragma once

#include "dos/dos.h"

namespace dos::host {

// Takes SIGFPE over. While the vector holds nullptr, a fault gets the host's
// own action: host_action(context, SIGFPE), which must end the process.
void install_divide_vector(void (*host_action)(void* context, int signo), void* context);

// Puts handler on the vector; a fault enters it with frame. With nullptr the
// host's own action is back.
void set_divide_vector(InterruptHandler handler, InterruptFrame frame);

InterruptHandler divide_vector();

} // namespace dos::host
