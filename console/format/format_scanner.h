// The scanner of format texts: it lays out the literals and blanks it
// passes and returns at the next data descriptor, or stops.
#pragma once

#include "console/format/format_state.h"

#include <cstdint>

// Where the scanner's characters and record moves go.
struct FormatSink {
    void (*put)(const uint8_t* chars, uint16_t n);
    void (*end_record)();
    uint16_t (*position)();
    void (*set_position)(uint16_t position);
};

// Reads the opening "(" (error 1232 otherwise) and sets the group start of
// level 1 and the reversion position just after it.
void open_format(FormatState& state);

// Returns the descriptor at which the scan returned or stopped: a data
// descriptor's letter ("I", "A", "D", "E", "F", "G", "L", or "R"), ":", ")"
// or "\". The same byte is left in state.descriptor.
uint8_t next_descriptor(FormatState& state, const FormatSink& sink);
