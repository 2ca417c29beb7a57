// The line editor of DOS buffered keyboard input, as pure logic: keys in,
// echo bytes and the finished line out. The template is the previous line
// that the caller's block still holds.
#pragma once

#include "dos/host/terminal/key_decoder.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace dos::host {

enum class EditOutcome : uint8_t {
    Editing,  // more keys wanted
    Finished, // Enter: the line is ready for the block
    Break,    // Ctrl-C: the program is to end by the break action
};

// The previous line in a block: valid only while the count byte is below
// the capacity and a CR follows the characters. Returns its length, or 0.
std::size_t template_length(const uint8_t* block);

class LineEditor {
  public:
    // block: byte 0 the capacity, then the previous line as DOS left it.
    // start_column: the screen column where the input begins.
    LineEditor(const uint8_t* block, int start_column);

    // One key; its echo is appended to echo.
    EditOutcome press(Key key, std::string& echo);

    // Count, characters and CR into the caller's block.
    void store(uint8_t* block) const;

  private:
    enum class Pending : uint8_t { None, CopyUpTo, SkipUpTo };

    EditOutcome press_byte(uint8_t byte, std::string& echo);
    void press_named(KeyName name, std::string& echo);
    bool add(uint8_t byte, std::string& echo);
    void type(uint8_t byte, std::string& echo);
    void erase_last(std::string& echo);
    void copy_from_template(std::size_t up_to, std::string& echo);
    std::size_t find_in_template(uint8_t byte) const;
    void restart(char mark, std::string& echo);

    static constexpr std::size_t max_line = 255;

    std::size_t room_;
    int start_column_;
    int column_;
    std::array<uint8_t, max_line> line_{};
    std::array<int, max_line> columns_before_{};
    std::size_t count_ = 0;
    std::array<uint8_t, max_line> template_{};
    std::size_t template_count_ = 0;
    std::size_t template_position_ = 0;
    bool inserting_ = false;
    Pending pending_ = Pending::None;
};

} // namespace dos::host
