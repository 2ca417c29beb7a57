// The output side of the console: records, carriage control and line ends.
#include "console/records/carriage_control.h"
#include "console/records/console_records.h"
#include "dos/dos.h"

#include <algorithm>

namespace {

void write_bytes(const uint8_t* bytes, uint16_t n) {
    for (uint16_t i = 0; i < n; ++i) {
        dos::display_output(bytes[i]);
    }
}

// Writes the count characters collected; byte 0 of a record that starts a
// line is its carriage control.
void emit_record(uint16_t count) {
    ConsoleOutput& out = console_output();
    if (out.line_start) {
        const uint8_t control = out.RecordBuffer[0];
        if (control != ' ' || console_state() == ConsoleState::RecordWritten) {
            write_line_end(control);
        }
        if (count > 1) {
            write_bytes(out.RecordBuffer + 1, static_cast<uint16_t>(count - 1));
        }
    } else {
        write_bytes(out.RecordBuffer, count);
    }
    out.line_start = false;
    out.position = 0;
    out.furthest = 0;
}

// An empty record that starts a line holds one blank.
void blank_if_empty_at_line_start() {
    ConsoleOutput& out = console_output();
    if (out.line_start && out.position == 0) {
        const uint8_t blank = ' ';
        put_chars(&blank, 1);
    }
}

} // namespace

void write_line_end(uint8_t c) {
    ConsoleOutput& out = console_output();
    out.line_end_pending = false;
    if (out.file.error_status != 0) {
        return;
    }
    for (char byte : carriage_control_bytes(c)) {
        dos::display_output(static_cast<uint8_t>(byte));
    }
    out.line_start = false;
}

void put_chars(const uint8_t* chars, uint16_t n) {
    ConsoleOutput& out = console_output();
    for (uint16_t i = 0; i < n; ++i) {
        ++out.position;
        if (out.position > record_buffer_size) {
            emit_record(record_buffer_size);
            out.position = 1;
        }
        out.RecordBuffer[out.position - 1] = chars[i];
        out.furthest = std::max(out.furthest, out.position);
    }
}

void end_record() {
    ConsoleOutput& out = console_output();
    out.position = std::max(out.position, out.furthest);
    blank_if_empty_at_line_start();
    emit_record(out.position);
    set_console_state(ConsoleState::RecordWritten);
    close_line();
}

void hold_record() {
    ConsoleOutput& out = console_output();
    blank_if_empty_at_line_start();
    emit_record(out.position);
    set_console_state(ConsoleState::RecordWritten);
}

void write_text(const uint8_t* chars, uint16_t n) {
    write_bytes(chars, n);
    console_output().line_start = false;
}

void close_line() {
    ConsoleOutput& out = console_output();
    out.line_end_pending = true;
    out.line_start = true;
}

void flush_line_end() {
    if (console_output().line_start) {
        write_line_end(' ');
    }
}

uint16_t record_position() {
    return console_output().position;
}

uint16_t record_furthest() {
    return console_output().furthest;
}

// Moving past the furthest position leaves blanks in the gap, so that a
// record extended to furthest never shows bytes of an earlier record.
void set_record_position(uint16_t position) {
    ConsoleOutput& out = console_output();
    position = std::min(position, record_buffer_size);
    if (position > out.furthest) {
        std::fill(out.RecordBuffer + out.furthest, out.RecordBuffer + position, ' ');
    }
    out.position = position;
}
