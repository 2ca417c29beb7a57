// SIGINT, SIGTERM and SIGHUP on the host. Their handlers only note the
// signal and wake whoever waits for input; the host acts on it at its next
// service call, where flushing output and restoring the terminal are safe.
#pragma once

#include <csignal>

namespace dos::host {

namespace detail {
// Set by the handlers; read through pending_signal().
extern volatile std::sig_atomic_t noted_signal;
} // namespace detail

// Installs the handlers (without SA_RESTART, so a blocked read or write
// returns EINTR) and the wake-up pipe. Once per process.
void install_signal_handlers();

// The signal noted and not yet acted on, or 0. Every service call asks, so
// asking costs one load.
inline int pending_signal() {
    return detail::noted_signal;
}

// Becomes readable when a signal is noted: poll it beside the input or the
// output.
int signal_wake_fd();

// Empties the wake-up pipe, once its wake-up has been seen.
void drain_signal_wake();

// Ends the process by signo with its default action, as if it had never
// been handled.
[[noreturn]] void end_by_signal(int signo);

} // namespace dos::host
