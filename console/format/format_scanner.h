// The scanner of format texts: it lays out the literals and blanks it
// passes and returns at the next data descriptor, or stops.
#pragma once

#include "console/format/format_sink.h"
#include "console/format/format_state.h"

#include <cstdint>

// Reads the opening "(" (error 1232 otherwise) and sets the group start of
// level 1 and the reversion position just after it.
void open_format(FormatState& state);

// Returns the descriptor at which the scan returned or stopped: a data
// descriptor's letter ("I", "A", "D", "E", "F", "G", "L", or "R"), ":", ")"
// or "\". The same byte is left in state.descriptor.
uint8_t next_descriptor(FormatState& state, const FormatSink& sink);
