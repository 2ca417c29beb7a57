#include "dos/host/divide_vector.h"

#include <csignal>

namespace dos::host {

namespace {

// The vector and what its handler is told. The SIGFPE handler reads them.
InterruptHandler installed_handler = nullptr;
InterruptFrame fault_frame{};

void enter_divide_handler(int) {
    const InterruptHandler handler = installed_handler;
    if (handler != nullptr) {
        handler(fault_frame);
    }
    // A handler must not return: the faulting instruction would run again.
    // Let the default action end the process when it does.
    std::signal(SIGFPE, SIG_DFL);
}

} // namespace

void set_divide_vector(InterruptHandler handler, InterruptFrame frame) {
    installed_handler = handler;
    fault_frame = frame;
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = handler != nullptr ? enter_divide_handler : SIG_DFL;
    // The handler ends the program from inside the signal handler; SA_NODEFER
    // keeps a later fault deliverable should it ever come back.
    action.sa_flags = SA_NODEFER;
    ::sigaction(SIGFPE, &action, nullptr);
}

InterruptHandler divide_vector() {
    return installed_handler;
}

} // namespace dos::host
