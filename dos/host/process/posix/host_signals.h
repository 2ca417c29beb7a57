// The signals on a POSIX host.
//   Every signal whose default action ends the process and that comes from
//   outside (SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGALRM, SIGTERM, SIGUSR1,
//   SIGUSR2, ...): the handler only notes it and wakes whoever waits; the
//   host acts on it at its next service call or wait, where flushing the
//   output and restoring the terminal are safe, and then ends by it.
//   The faults (SIGSEGV, SIGBUS, SIGILL, SIGTRAP, SIGABRT, SIGSYS): the
//   handler puts the terminal back and ends by the signal at once.
//   SIGTSTP, SIGTTIN and SIGTTOU: the user's modes back, then the stop;
//   SIGCONT: the program's mode again, and a note for a line being read.
//   The faults, the stops and SIGCONT are taken only by a process with a
//   terminal to give back: without one their default actions do the same.
// SIGKILL and SIGSTOP cannot be caught: after SIGKILL the terminal stays in
// the program's mode.
#pragma once

#include "dos/host/process/pending_signal.h"

#include <csignal>

namespace dos::host {

// The terminal's modes as the handlers see them: the host's console side
// (terminal/) implements it. Both are called from signal handlers, with the
// job-control signals blocked, and must be async-signal-safe.
class SignalledTerminal {
  public:
    // The user's modes back, for a stop or a fault.
    virtual void suspend() = 0;
    // After a continue: the program's mode again.
    virtual void resume() = 0;

  protected:
    ~SignalledTerminal() = default;
};

// Installs the handlers of the faults, the stops and SIGCONT, for
// terminal_modes: for a process that has a terminal, before it is first
// taken. Once per process, after install_signal_handlers.
void install_terminal_signal_handlers(SignalledTerminal& terminal_modes);

// Becomes readable when a signal is noted: poll it beside the input or the
// output. The pipe is made on the first call, and a signal noted before
// wakes nothing: a wait asks for it before its last look at
// pending_signal(), or (a write's wait) relies on the cutter. -1 when no
// pipe could be made.
int signal_wake_fd();

// Empties the wake-up pipe, once its wake-up has been seen.
void drain_signal_wake();

// Holds back the job-control signals (SIGTSTP, SIGTTIN, SIGTTOU, SIGCONT)
// while it lives, so that changing the terminal's modes is not cut in two.
class JobSignalsHeld {
  public:
    JobSignalsHeld();
    ~JobSignalsHeld();
    JobSignalsHeld(const JobSignalsHeld&) = delete;
    JobSignalsHeld& operator=(const JobSignalsHeld&) = delete;

  private:
    sigset_t before_{};
};

} // namespace dos::host
