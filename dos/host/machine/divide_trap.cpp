#include "dos/host/machine/divide_trap.h"

#include "dos/host/machine/divide_signal.h"

#include <csignal>

namespace dos::host {

namespace {

// The vector, what its handler is told and the host's own action. The
// SIGFPE handler reads them.
InterruptHandler installed_handler = nullptr;
InterruptFrame fault_frame{};
void (*own_action)(void*, int) = nullptr;
void* own_context = nullptr;

void enter_divide_handler(int signo) {
    const InterruptHandler handler = installed_handler;
    if (handler != nullptr) {
        handler(fault_frame);
    } else if (own_action != nullptr) {
        own_action(own_context, signo);
    }
    // Neither may return: the faulting instruction would run again. Let the
    // default action end the process when one does.
    std::signal(SIGFPE, SIG_DFL);
}

} // namespace

void install_divide_vector(void (*host_action)(void* context, int signo), void* context) {
    own_action = host_action;
    own_context = context;
    take_divide_signal(enter_divide_handler);
}

void set_divide_vector(InterruptHandler handler, InterruptFrame frame) {
    installed_handler = handler;
    fault_frame = frame;
}

InterruptHandler divide_vector() {
    return installed_handler;
}

} // namespace dos::host
