// The input side of the console: typed lines through 0Ah.
#include "console/errors/error_numbers.h"
#include "console/records/console_records.h"
#include "console/run/raise_errors.h"
#include "dos/dos.h"

#include <algorithm>

namespace {

constexpr uint8_t carriage_return = 0x0D;
constexpr uint8_t line_feed = 0x0A;
constexpr uint8_t end_of_file_mark = 0x1A; // Ctrl-Z
// Characters the block holds after its capacity and count bytes.
constexpr uint16_t block_room = keyboard_block_size - 2;

[[noreturn]] void raise_input_error(uint16_t number, uint8_t status) {
    set_current_file(&console_input().file);
    raise_io_error(number, status);
}

// Copies the characters of one block into the line until CR or Ctrl-Z.
// Returns whether the line has ended.
bool copy_block(ConsoleInput& in, uint16_t available) {
    for (uint16_t i = 0; i < available; ++i) {
        const uint8_t c = in.KeyboardBlock[2 + i];
        if (c == carriage_return) {
            in.end_of_line = true;
            return true;
        }
        if (c == end_of_file_mark) {
            in.end_of_line = true;
            if (in.length == 0) {
                in.end_of_file = true;
            } else {
                in.eof_deferred = true;
            }
            return true;
        }
        in.InputLine[in.length++] = c;
        if (in.length == input_line_size) {
            raise_input_error(console_error::line_too_long, file_status::data_format);
        }
    }
    return false;
}

// One 0Ah call. A count that leaves room for the CR in the block is a whole
// typed line: the layer writes the LF after the echoed Enter and puts the
// CR after the characters. A larger count comes only from a line source
// without DOS's limit: the block is full of characters, no CR can be
// stored, and the line goes on in what the next call delivers.
bool read_block(ConsoleInput& in) {
    dos::buffered_input(in.KeyboardBlock);
    const uint8_t count = in.KeyboardBlock[1];
    if (count < block_room) {
        dos::display_output(line_feed);
        in.KeyboardBlock[2 + count] = carriage_return;
        return copy_block(in, static_cast<uint16_t>(count + 1));
    }
    const bool ended = copy_block(in, block_room);
    if (ended && in.end_of_line && !in.end_of_file && !in.eof_deferred) {
        dos::display_output(line_feed);
    }
    return ended;
}

} // namespace

void start_console_read() {
    if (console_state() == ConsoleState::RecordWritten) {
        flush_line_end();
    }
    set_console_state(ConsoleState::LineRead);
    next_input_line();
}

void next_input_line() {
    ConsoleInput& in = console_input();
    if (in.eof_deferred || in.end_of_file) {
        in.end_of_file = true;
        raise_input_error(console_error::end_of_file, file_status::operation);
    }
    in.length = 0;
    in.end_of_line = false;
    while (!read_block(in)) {
    }
    if (in.end_of_file) {
        raise_input_error(console_error::end_of_file, file_status::operation);
    }
    console_output().line_start = true;
    in.position = 0;
    in.record_exhausted = false;
}

void take_chars(uint8_t* out, uint16_t n) {
    ConsoleInput& in = console_input();
    for (uint16_t i = 0; i < n; ++i) {
        if (in.position < in.length) {
            out[i] = in.InputLine[in.position++];
        } else {
            out[i] = ' ';
            in.record_exhausted = true;
        }
    }
}

bool record_exhausted() {
    return console_input().record_exhausted;
}

void end_console_read() {
    ConsoleInput& in = console_input();
    in.position = in.length;
}
