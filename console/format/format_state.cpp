/*
 * Keeps the one format state that the scanner and the output statement share, and builds the state
 * a statement starts from.
 */
#include "console/format/format_state.h"

namespace {

FormatState state{};

} // namespace

FormatState& format_state() {
    return state;
}

FormatState opening_state(FormatText format, FormatDirection direction) {
    FormatState s{};
    s.format = format;
    s.position = 1;
    s.level = 1;
    s.group_repeat[1] = 1;
    s.group_start[1] = 1;
    s.reversion_position = 1;
    s.reversion_count = 1;
    s.reversion_level = 1;
    s.descriptor = 0;
    // With 1 here the first next_descriptor reads the text instead of repeating the empty
    // descriptor.
    s.repeat_left = 1;
    s.width = 0;
    s.width_given = false;
    s.minimum_digits = 0;
    s.exponent_digits = 2;
    s.plus_signs = false;
    s.scale_factor = 0;
    s.radix = 10;
    s.data_seen = false;
    s.items_pending = true;
    s.direction = direction;
    return s;
}
