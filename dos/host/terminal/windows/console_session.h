// The Windows console the program reads, owned for the whole run: when
// standard input is a console, line input and echo are off from start to
// end (the keys are read one by one and the DOS line editor echoes them),
// and every mode of the input and of a console that standard output is
// comes back at the end, on Ctrl-C and Ctrl-Break, and when the console
// closes.
#pragma once

#include "dos/host/terminal/console_modes.h"

#include <cstdint>

namespace dos::host {

class ConsoleSession final : public ConsoleModes {
  public:
    // Sees whether standard input and output are consoles; changes
    // nothing yet.
    ConsoleSession();

    bool is_terminal() const override { return input_.console; }
    bool take() override;
    void release() override;

  private:
    struct Held {
        void* handle = nullptr;
        bool console = false; // GetConsoleMode succeeded
        uint32_t user = 0;    // its modes at start
        uint32_t program = 0; // its modes for the run
        bool taken = false;
    };
    static void take_one(Held& held);
    static void give_back(Held& held);

    Held input_;
    Held output_;
};

} // namespace dos::host
