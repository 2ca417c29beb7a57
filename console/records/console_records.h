// The two sides of the console unit as they lie in the run-time's heap.
// Shared by the record layer's files; programs use console_unit.h.
#pragma once

#include "console/records/console_unit.h"
#include "console/run/file_record.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

inline constexpr uint16_t record_buffer_size = 128;
inline constexpr uint16_t keyboard_block_size = 129;
inline constexpr uint16_t input_line_size = 132;

struct ConsoleOutput {
    FileRecord file;
    uint8_t RecordBuffer[record_buffer_size];
    uint16_t position;
    uint16_t furthest;
    bool line_start;
    bool line_end_pending;
};

struct ConsoleInput {
    FileRecord file;
    uint8_t KeyboardBlock[keyboard_block_size];
    uint8_t InputLine[input_line_size];
    uint16_t length;
    uint16_t position;
    bool end_of_line;
    bool end_of_file;
    bool eof_deferred;
    bool record_exhausted;
};

// The records' sizes in the heap. They place the heap's end, and so the
// stack limit and the figures of a report, and are fixed as they were when
// the reports' values were fixed: with 32-bit pointers the host's records
// are smaller, and would move every figure. Each record fits in its size.
inline constexpr std::size_t console_output_heap_bytes = 184;
inline constexpr std::size_t console_input_heap_bytes = 320;
static_assert(sizeof(ConsoleOutput) <= console_output_heap_bytes);
static_assert(sizeof(ConsoleInput) <= console_input_heap_bytes);

inline constexpr std::size_t console_name_slot_size = 8;

// The console as unit 0: its two records in the heap, what the console
// last did, and the name slots that open_console names the records from.
// The record pointers and the ConsoleState are static data counted in
// static_data.h's state_fields, the name slots in its table_bytes().
struct ConsoleUnit {
    ConsoleInput* input = nullptr;
    ConsoleOutput* output = nullptr;
    ConsoleState state = ConsoleState::Fresh;
    std::array<char, console_name_slot_size> input_name{};
    std::array<char, console_name_slot_size> output_name{};
};

// The records made by open_console.
ConsoleOutput& console_output();
ConsoleInput& console_input();

void set_console_state(ConsoleState state);
// No records made and the state Fresh, as at load.
void reset_console_unit();

// Fills both name slots with name, blank-padded.
void set_console_names(std::string_view name);

// Writes the carriage-control bytes for c (nothing while the output side's
// error status is set); the line end is no longer pending.
void write_line_end(uint8_t c);
