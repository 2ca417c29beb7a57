// How each platform hands the processor's divide fault to the divide trap:
// as SIGFPE, to handler, which does not return.
#pragma once

namespace dos::host {

void take_divide_signal(void (*handler)(int signo));

} // namespace dos::host
