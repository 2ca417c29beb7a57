// The console side as the program's end works on it: standard output and
// the terminal's modes, and the output's hooks that end the program.
#pragma once

#include "dos/host/process/program_end.h"
#include "dos/host/terminal/console_modes.h"
#include "dos/host/terminal/output_buffer.h"

#include <string_view>

namespace dos::host {

class ConsoleEnding final : public EndingConsole {
  public:
    ConsoleEnding(OutputBuffer& output, ConsoleModes& terminal)
        : output_(output), terminal_(terminal) {}

    void flush() override { output_.flush(); }
    void flush_for(int timeout_ms) override { output_.flush_for(timeout_ms); }
    void put(std::string_view bytes) override { output_.put(bytes); }
    void release_terminal() override { terminal_.release(); }

  private:
    OutputBuffer& output_;
    ConsoleModes& terminal_;
};

// The output's hooks, which end the program through end; end need not be
// made yet.
WriteHooks ending_write_hooks(ProgramEnd* end);

} // namespace dos::host
