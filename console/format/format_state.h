// The state of the running format-directed statement and the text it reads.
#pragma once

#include <cstdint>

// A format held as text: its first byte and the number of bytes the scanner
// may read.
struct FormatText {
    const uint8_t* text;
    uint16_t length;
};

inline constexpr uint16_t format_levels = 8;

enum class FormatDirection : uint16_t { Output = 0, Input = 1 };

struct FormatState {
    FormatText format;
    uint16_t position; // 1-based index of the next byte to read
    uint16_t level;    // 1: the outermost parentheses
    // Indexed by level, 1 to format_levels; element 0 is unused.
    uint16_t group_repeat[format_levels + 1];
    uint16_t group_start[format_levels + 1];
    uint16_t reversion_position;
    uint16_t reversion_count;
    uint16_t reversion_level;
    uint8_t descriptor; // 0 until the scanner first returns or stops
    uint16_t repeat_left;
    uint16_t width;
    bool width_given;
    uint16_t minimum_digits;
    uint16_t exponent_digits;
    bool plus_signs;
    int16_t scale_factor;
    uint16_t radix;
    bool data_seen;
    bool items_pending;

    FormatDirection direction;
    // The level-2 group open now, for the reversion point: its start and
    // count, and whether a data descriptor was met inside it.
    uint16_t inner_group_start;
    uint16_t inner_group_count;
    bool inner_group_data;
    uint16_t last_closed_group_start; // start of the rightmost level-2 group closed so far
};

// The one statement's state.
FormatState& format_state();

// The state of a statement that opens on format, before its "(" is read.
FormatState opening_state(FormatText format, FormatDirection direction);
