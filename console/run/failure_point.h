// Where the run-time failed, for the report's last line.
#pragma once

#include <cstdint>

// The four machine values the report's last line shows.
struct FailurePoint {
    uint16_t code_segment;
    uint16_t code_offset;
    uint16_t frame_pointer;
    uint16_t stack_pointer; // 0: none recorded
};

// The failure point recorded for the report; stack_pointer 0 when none.
FailurePoint failure_point();
void record_failure_point(const FailurePoint& point);
void clear_failure_point();
