// How a program ends on the host, whichever way it goes: the output still
// buffered goes out and the terminal gets the user's modes back first. A
// signal the handlers noted is acted on here, at a service call, where
// flushing and restoring are safe.
#pragma once

#include <cstdint>
#include <string_view>

namespace dos::host {

// The output and the terminal as the end sees them: the host's console side
// (terminal/), which stands above this folder, implements it.
class EndingConsole {
  public:
    // Everything put so far to the output.
    virtual void flush() = 0;
    // What the reader takes within timeout_ms; the rest is dropped.
    virtual void flush_for(int timeout_ms) = 0;
    // Bytes after those already put.
    virtual void put(std::string_view bytes) = 0;
    // The user's modes back for good.
    virtual void release_terminal() = 0;

  protected:
    ~EndingConsole() = default;
};

class ProgramEnd {
  public:
    explicit ProgramEnd(EndingConsole& console) : console_(console) {}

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

    // The action for a divide fault with no handler on the vector.
    static void end_by_fault(void* self, int signo);

  private:
    [[noreturn]] void end_within(int signo, long long deadline_ms);

    EndingConsole& console_;
};

} // namespace dos::host
