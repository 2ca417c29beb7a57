// The size of the static data, and why the stack starts where it does.
//
// The static data lies at the top of the 64 KB data segment, so its size in
// paragraphs places everything counted down from there: the stack's top
// (10000h - 16 x paragraphs + 512), the frame and stack pointers of every
// failure point a report shows ("SS = 1111, FP = FE2A, SP = FE20"), and,
// when memory is short, the data segment itself. The size is summed from
// three parts:
//
//   the initial stack area        initial_stack_bytes
//   the run-time's texts, tables  table_bytes(): StatusWords, the system
//                                 error words and their table, the texts of
//                                 runtime_texts.h, the two console name slots
//   the run-time's state          state_bytes: the DOS width of each field
//                                 of the run-time's state (runtime_state.h), listed
//                                 in state_fields
//
// Each sum is checked against the figure recorded here, so that a change
// that moves the stack stops the build with the name of the sum that moved
// it, rather than showing up as other FP and SP values in a report.
#pragma once

#include "console/errors/runtime_texts.h"
#include "console/errors/status_words.h"
#include "console/errors/system_error_words.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace memory {

inline constexpr uint16_t paragraph_bytes = 16;
inline constexpr uint16_t initial_stack_bytes = 512;

constexpr uint32_t text_bytes(std::string_view text) {
    return static_cast<uint32_t>(text.size());
}

// The run-time's tables and texts as they lie in the static data.
constexpr uint32_t table_bytes() {
    uint32_t bytes = 0;
    for (std::string_view word : StatusWords) {
        bytes += text_bytes(word) + 1; // length-prefixed
    }
    for (std::string_view word : system_error_words) {
        bytes += text_bytes(word) + 1;
    }
    bytes += system_error_table.size() * 3; // n, first word, word count
    bytes += text_bytes(not_enough_memory_text) + text_bytes(stop_message) +
             text_bytes(pause_message) + text_bytes(pause_prompt) + text_bytes(no_file_message);
    bytes += 2 * text_bytes(default_console_name); // the two name slots
    return bytes;
}

// One field of the run-time's state and its width in the DOS image.
struct StateField {
    std::string_view name;
    uint16_t bytes;
};

// The fields of the run-time's state (runtime_state.h names its parts) as
// the static data holds them: words for segments, offsets and near
// pointers, a far pointer for the vector. Left out: the segment's bytes
// (the working storage, not static data), and the run phase, the saved
// vector's flag and the two statement states (format, list_read), as they
// were when the reports' values were fixed; counting them would move every
// report.
inline constexpr std::array<StateField, 16> state_fields = {{
    {"prefix segment", 2},
    {"memory top", 2},
    {"stack reset point", 2},
    {"heap start", 2},
    {"heap end", 2},
    {"stack limit", 2},
    {"failure point", 8},
    {"first open file", 2},
    {"current file", 2},
    {"exit status", 1},
    {"saved divide vector", 4},
    {"console state", 1},
    {"console input record", 2},
    {"console output record", 2},
    {"frame pointer", 2},
    {"stack pointer", 2},
}};

constexpr uint32_t sum_of_state_fields() {
    uint32_t bytes = 0;
    for (const StateField& field : state_fields) {
        bytes += field.bytes;
    }
    return bytes;
}

inline constexpr uint32_t state_bytes = sum_of_state_fields();

inline constexpr uint32_t static_data_bytes = initial_stack_bytes + table_bytes() + state_bytes;
inline constexpr uint16_t static_data_paragraphs =
    static_cast<uint16_t>((static_data_bytes + paragraph_bytes - 1) / paragraph_bytes);

// The figures the reports' FP and SP values follow from.
inline constexpr uint32_t recorded_table_bytes = 396;
inline constexpr uint32_t recorded_state_bytes = 38;
inline constexpr uint16_t recorded_static_data_paragraphs = 0x3C;

static_assert(table_bytes() == recorded_table_bytes,
              "The run-time's texts and tables in the static data (StatusWords, "
              "system_error_words, system_error_table, runtime_texts.h, the console name "
              "slots) no longer sum to recorded_table_bytes (396). Their size places the "
              "stack, and with it the FP and SP of every error report: check "
              "static_data_paragraphs (3Ch), then update recorded_table_bytes and, if the "
              "paragraphs moved, the reports that the tests expect.");
static_assert(state_bytes == recorded_state_bytes,
              "The run-time's state fields (state_fields, one per field of its parts) no "
              "longer sum to recorded_state_bytes (38). Their size places the stack, and "
              "with it the FP and SP of every error report: check static_data_paragraphs "
              "(3Ch), then update recorded_state_bytes and, if the paragraphs moved, the "
              "reports that the tests expect.");
static_assert(static_data_paragraphs == recorded_static_data_paragraphs,
              "The static data (the initial stack area, table_bytes() and state_bytes) is "
              "no longer 3Ch paragraphs: the stack no longer starts at FE40h, and the FP "
              "and SP of every error report move.");
static_assert(static_data_bytes < 0x1000, "the static data fits well inside the segment");

} // namespace memory
