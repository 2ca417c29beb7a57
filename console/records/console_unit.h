// The console as the run-time's unit 0: an output side that writes records
// with carriage control, and an input side that reads typed lines.
#pragma once

#include "console/run/file_record.h"

#include <cstdint>

enum class ConsoleState : uint8_t { Fresh, RecordWritten, LineRead };

// Creates both records in the run-time heap (input first), named "USER".
void open_console();

// Output side.
void put_chars(const uint8_t* chars, uint16_t n);
void end_record();
void hold_record();
void write_text(const uint8_t* chars, uint16_t n);
void close_line();
void flush_line_end();
uint16_t record_position();
uint16_t record_furthest();
void set_record_position(uint16_t position); // for T, TL, TR: 0..128

// Input side.
void start_console_read();
void next_input_line();
void take_chars(uint8_t* out, uint16_t n); // blanks past the end of the line
bool record_exhausted();
void end_console_read();

ConsoleState console_state();
FileRecord& console_output_file();
FileRecord& console_input_file();

// Unit names the run-time knows.
enum class UnitName : uint8_t { Unknown, User, Con, Line, Lpt1, Prn };
UnitName recognise_unit_name(const char* name, uint16_t length);
