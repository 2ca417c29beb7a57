// The terminal of standard input, owned for the whole run. The program's
// mode (no canonical input, no echo, Ctrl-C the only key the driver turns
// into a signal, no flow control, no input or output translation) is put
// in force at start and kept to the end, so that keys typed between reads
// wait unechoed for the next read, and the terminal receives exactly the
// program's bytes. The user's modes are back whenever the process stops or
// ends. A program in the background takes the terminal only once it is in
// the foreground.
#pragma once

#include "dos/host/process/host_signals.h"

#include <csignal>
#include <termios.h>

namespace dos::host {

class TerminalSession final : public SignalledTerminal {
  public:
    // Sees whether fd is a terminal; changes nothing yet.
    explicit TerminalSession(int fd);

    bool is_terminal() const { return terminal_; }

    // Puts the program's mode in force if it is not and the process is in
    // the terminal's foreground. True when it is in force.
    bool take();
    // The user's modes back for good: the program is ending.
    void release();

    // For the signal handlers, async-signal-safe, with the job-control
    // signals blocked. The user's modes back for a stop:
    void suspend() override;
    // After a continue: the program's mode again, over the modes in force
    // now, which become the user's, unless they are the program's already.
    void resume() override;

  private:
    void take_now();

    int fd_;
    bool terminal_;
    termios user_{};
    termios program_{};
    volatile std::sig_atomic_t wanted_ = 0; // a terminal, and not ending
    volatile std::sig_atomic_t taken_ = 0;  // the program's mode is in force
};

// The program's mode made from the user's modes.
termios program_modes(const termios& user);

} // namespace dos::host
