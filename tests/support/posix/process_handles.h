// What a Process holds of its program on Linux: the ids waited for and its
// ends of the pipes or the pseudo-terminal.
#pragma once

#include <sys/types.h>
#include <termios.h>

namespace e2e {

using ProcessId = pid_t;
using TerminalModes = termios;

struct ProcessHandles {
    pid_t pid = -1;    // the program
    pid_t leader = -1; // with job control: the session leader, whose end is the result
    int in = -1;       // the pipe to standard input, or the terminal's master side
    int out = -1;      // the pipe from standard output, or the master side again
    int err = -1;
    int piped_in = -1; // on a terminal, with input_from_pipe: the pipe to standard input
    termios before{};  // the terminal's modes before the program started
};

} // namespace e2e
