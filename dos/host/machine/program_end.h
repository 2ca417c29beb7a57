// How a program ends on the host, whichever way it goes: the output still
// buffered goes out and the terminal gets the user's modes back first. A
// signal the handlers noted is acted on here, at a service call, where
// flushing and restoring are safe.
#pragma once

#include "dos/host/console/output_buffer.h"
#include "dos/host/console/terminal_session.h"

#include <cstdint>

namespace dos::host {

class ProgramEnd {
  public:
    ProgramEnd(OutputBuffer& output, TerminalSession& terminal)
        : output_(output), terminal_(terminal) {}

    // Ends by the signal noted, if there is one.
    void act_on_pending_signal();

    // The break action and the other signals: "^C" for SIGINT, the output
    // as far as the reader takes it within a second, the terminal's modes
    // back, and the end by the signal itself.
    [[noreturn]] void end_by(int signo);
    // As end_by, without the "^C": for a Ctrl-C the line editor has shown.
    [[noreturn]] void end_quietly_by(int signo);
    // After a write that failed: quietly by SIGPIPE for a closed pipe, as
    // Unix tools do, else with a one-line message and status 1.
    [[noreturn]] void end_by_write_error(int error);
    // 4Ch: everything out, the modes back, and the status.
    [[noreturn]] void exit(uint8_t status);

    // Everything out and the modes back, for an end that goes on elsewhere.
    void finish();

    // The output's hooks, which end the program through end; end need not
    // be made yet.
    static WriteHooks write_hooks(ProgramEnd* end);
    // The action for a divide fault with no handler on the vector.
    static void end_by_fault(void* self, int signo);

  private:
    [[noreturn]] void end_within(int signo, long long deadline_ms);

    OutputBuffer& output_;
    TerminalSession& terminal_;
};

} // namespace dos::host
