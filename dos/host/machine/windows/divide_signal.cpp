#include "dos/host/machine/divide_signal.h"

#include <csignal>

namespace dos::host {

// The C run-time turns the processor's divide fault into SIGFPE.
void take_divide_signal(void (*handler)(int signo)) {
    std::signal(SIGFPE, handler);
}

} // namespace dos::host
