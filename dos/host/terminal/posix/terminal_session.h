// The terminals of standard input and standard output, owned for the whole
// run. The terminal the program reads is put in the program's mode (no
// canonical input, no echo, Ctrl-C the only key the driver turns into a
// signal, no flow control, no input or output translation) at start and
// kept so to the end, so that keys typed between reads wait unechoed for
// the next read, and the terminal receives exactly the program's bytes.
// A terminal that standard output is and standard input is not (input
// from a pipe or a file, or from another terminal) has its output
// processing turned off for the run, for the same reason. The user's modes
// are back on each of them whenever the process stops or ends. A program
// in the background takes a terminal only once it is in the foreground.
#pragma once

#include "dos/host/process/posix/host_signals.h"
#include "dos/host/terminal/console_modes.h"

#include <csignal>
#include <termios.h>

namespace dos::host {

class TerminalSession final : public ConsoleModes, public SignalledTerminal {
  public:
    // Sees whether input_fd is a terminal, and output_fd one of its own;
    // changes nothing yet.
    explicit TerminalSession(int input_fd, int output_fd = -1);

    // Whether the program reads a terminal.
    bool is_terminal() const override { return input_.fd >= 0; }
    // Whether there is a terminal to take, now or once in the foreground.
    bool has_terminal() const { return input_.fd >= 0 || output_.fd >= 0; }

    // Puts the program's modes in force where they are not and the process
    // is in the terminal's foreground. True when the mode of the terminal
    // read is in force.
    bool take() override;
    // The user's modes back for good: the program is ending.
    void release() override;

    // For the signal handlers, async-signal-safe, with the job-control
    // signals blocked. The user's modes back for a stop:
    void suspend() override;
    // After a continue: the program's modes again, over the modes in force
    // now, which become the user's, unless they are the program's already.
    void resume() override;

  private:
    // One terminal and the modes the program keeps it in.
    struct Held {
        int fd = -1; // -1: no terminal of this session's own
        termios (*modes)(const termios& user) = nullptr;
        termios user{};
        termios program{};
        volatile std::sig_atomic_t taken = 0; // the program's mode is in force
    };
    static void take_now(Held& held);
    static void give_back(Held& held);
    static void resume_one(Held& held);

    Held input_;
    Held output_;
    volatile std::sig_atomic_t wanted_ = 0; // a terminal, and not ending
};

// The program's mode of the terminal it reads, made from the user's modes.
termios program_modes(const termios& user);
// The program's mode of a terminal it only writes: the user's modes with
// output processing off.
termios output_modes(const termios& user);

} // namespace dos::host
