// Run-time failures: the report and the common exit of the program.
#pragma once

#include "console/errors/error_numbers.h"

#include <cstdint>

inline constexpr int run_error_message_room = 78;

struct RunError {
    uint16_t number;
    uint8_t status;
    uint8_t length; // of message
    char message[run_error_message_room];
};

// The four machine values the report's last line shows.
struct FailurePoint {
    uint16_t code_segment;
    uint16_t code_offset;
    uint16_t frame_pointer;
    uint16_t stack_pointer; // 0: none recorded
};

[[noreturn]] void raise_io_error(uint16_t number, uint8_t status);
[[noreturn]] void raise_system_error(SystemError error);
[[noreturn]] void report_run_error(const RunError& error);
[[noreturn]] void program_exit();

// The failure point recorded for the report; stack_pointer 0 when none.
FailurePoint failure_point();
void record_failure_point(const FailurePoint& point);
void clear_failure_point();
