// 0Ah on the host: a line typed at the terminal, through the DOS line
// editor, or a line from a pipe or a file, echoed as typed. The bytes after
// a line stay in the reader for the next one.
#pragma once

#include "dos/host/process/program_end.h"
#include "dos/host/terminal/console_modes.h"
#include "dos/host/terminal/line_editor.h"
#include "dos/host/terminal/output_buffer.h"
#include "dos/host/terminal/pipe_line_input.h"
#include "dos/host/terminal/stdin_reader.h"
#include "dos/host/terminal/terminal_text.h"

#include <cstdint>
#include <string>

namespace dos::host {

class BufferedInput {
  public:
    BufferedInput(int fd, OutputBuffer& output, ConsoleModes& terminal, TerminalText& text,
                  ProgramEnd& end)
        : input_(fd), output_(output), terminal_(terminal), text_(text), end_(end) {}

    // One line into block (byte 0 its capacity), echoed; the output so far
    // goes out before the wait.
    void read_line(uint8_t* block);

  private:
    void read_piped_line(uint8_t* block);
    void read_typed_line(uint8_t* block);
    bool press_keys(LineEditor& editor, std::string& line, bool complete);
    void on_wait_status(ReadStatus status);

    StdinReader input_;
    PipeLineReader piped_;
    OutputBuffer& output_;
    ConsoleModes& terminal_;
    TerminalText& text_;
    ProgramEnd& end_;
};

} // namespace dos::host
