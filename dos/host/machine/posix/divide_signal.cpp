#include "dos/host/machine/divide_signal.h"

#include <csignal>

namespace dos::host {

void take_divide_signal(void (*handler)(int signo)) {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = handler;
    // The handler ends the program from inside the signal handler;
    // SA_NODEFER keeps a later fault deliverable on the way out.
    action.sa_flags = SA_NODEFER;
    ::sigaction(SIGFPE, &action, nullptr);
}

} // namespace dos::host
