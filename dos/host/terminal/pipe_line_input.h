// 0Ah for input that is not typed at a terminal (a pipe or a file): lines
// end at LF, CR or CR LF, at most capacity - 1 characters are stored and the
// rest of the line is dropped unseen. Stored characters are echoed as they
// are taken, as the line editor echoes typed keys (control bytes other than
// TAB in caret form: "^Z", "^[", "^?" for DEL), and the line end as a lone
// CR.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace dos::host {

class PipeLineReader {
  public:
    // Starts a line for a block whose byte 0 is capacity.
    void begin(uint8_t capacity);
    // Takes bytes from the front of bytes[0..n) until the line ends or they
    // run out; returns how many it used and appends the echo.
    std::size_t take(const uint8_t* bytes, std::size_t n, std::string& echo);
    // The input has ended: the line gets a Ctrl-Z after what it holds.
    void end_of_input(std::string& echo);
    bool done() const { return done_; }
    // Count, characters and CR into the caller's block.
    void store(uint8_t* block) const;

  private:
    std::array<uint8_t, 256> chars_{};
    std::size_t count_ = 0;
    std::size_t room_ = 0;
    bool done_ = false;
    // A CR ended the last line: an LF right after it belongs to that line
    // end. Kept between lines, so that nothing waits for the byte after CR.
    bool skip_line_feed_ = false;
};

} // namespace dos::host
