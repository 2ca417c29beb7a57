/*
 * Walks a format text one token at a time from the position held in the FormatState. Each pass of
 * next_descriptor reads an optional count and a token and hands both to act_on, which either deals
 * with the token on the spot or names the descriptor to return. Open groups are tracked by level,
 * with their start and the passes left. open_format has to run before the first next_descriptor.
 */
#include "console/format/format_scanner.h"

#include "console/format/format_descriptors.h"
#include "console/format/format_reader.h"
#include "console/run/format_errors.h"

#include <optional>

namespace {

uint8_t data_descriptor(FormatState& state, uint8_t letter, uint16_t repeat) {
    state.repeat_left = repeat;
    state.data_seen = true;
    // Data in a deeper group also counts for the level-2 group around it, since close_group picks
    // reversion points at level 2 only.
    if (state.level >= 2) {
        state.inner_group_data = true;
    }
    return letter;
}

void open_group(FormatState& state, uint16_t repeat) {
    // Checked before the level goes up: the arrays end at index format_levels.
    if (state.level == format_levels) {
        raise_format_error(format_error::ninth_level);
    }
    ++state.level;
    state.group_repeat[state.level] = repeat;
    state.group_start[state.level] = state.position;
    if (state.level == 2) {
        state.inner_group_start = state.position;
        state.inner_group_count = repeat;
        state.inner_group_data = false;
    }
}

void revert(FormatState& state) {
    state.position = state.reversion_position;
    state.level = state.reversion_level;
    // The count was used up on the way to the outermost ")", so it is set afresh: (I5,2(F6.1))
    // goes on at F6.1, inside level 2, for two more passes.
    state.group_repeat[state.level] = state.reversion_count;
    state.group_start[state.level] = state.reversion_position;
    state.inner_group_start = state.reversion_position;
}

// True when this ")" is the outermost one and the scan stops at it.
bool close_group(FormatState& state, const FormatSink& sink) {
    // Each level-2 group that closes for the first time with a data
    // descriptor in it becomes the reversion point, so the last such group
    // before the outermost ")" is where the format starts again.
    if (state.level == 2 && state.inner_group_start > state.last_closed_group_start) {
        // A group without data moves this mark but not the reversion point. In (I5,2(F6.1),(1X))
        // the groups start at 7 and 14: the first sets both to 7, the second moves only the mark
        // to 14.
        state.last_closed_group_start = state.inner_group_start;
        if (state.inner_group_data) {
            state.reversion_position = state.inner_group_start;
            state.reversion_count = state.inner_group_count;
            state.reversion_level = 2;
        }
    }
    // The count includes the pass just finished: 2 drops to 1 and the group runs once more, 1
    // leaves the group.
    if (state.group_repeat[state.level] > 1) {
        --state.group_repeat[state.level];
        state.position = state.group_start[state.level];
        return false;
    }
    if (state.level > 1) {
        --state.level;
        return false;
    }
    // Without this test a format that has no data descriptor would be scanned again without end
    // while an item waits.
    if (!state.data_seen) {
        return true;
    }
    // An item is waiting and the format has run out: it goes on in a new
    // record from the reversion point.
    sink.end_record();
    revert(state);
    return false;
}

// Acts on one token; returns the descriptor when the scan returns or stops
// at it. One flat switch of one call per descriptor.
// NOLINTNEXTLINE(readability-function-size)
std::optional<uint8_t> act_on(FormatState& state, const FormatSink& sink, uint8_t token,
                              const Count& count) {
    switch (token) {
    case '(':
        open_group(state, count.value);
        return std::nullopt;
    case ')':
        refuse_count(count, format_error::count_before_close);
        return close_group(state, sink) ? std::optional<uint8_t>{token} : std::nullopt;
    case ',':
        refuse_count(count, format_error::count_before_comma);
        return std::nullopt;
    case '\'':
        apostrophe_descriptor(state, sink, count);
        return std::nullopt;
    case 'H':
        hollerith_descriptor(state, sink, count);
        return std::nullopt;
    case 'X':
        blanks(sink, count.value);
        return std::nullopt;
    case 'I':
        integer_descriptor(state);
        return data_descriptor(state, token, count.value);
    case 'A':
        character_descriptor(state);
        return data_descriptor(state, token, count.value);
    case 'D':
    case 'E':
    case 'F':
    case 'G':
        real_descriptor(state, token);
        return data_descriptor(state, token, count.value);
    case 'L':
        logical_descriptor(state);
        return data_descriptor(state, token, count.value);
    case 'R':
        // The count before R is the radix, not a repeat: 16R sets 16, R alone sets 10, and the
        // repeat is 1 either way.
        state.radix = count.present ? count.value : 10;
        return data_descriptor(state, token, 1);
    case '\\':
    case '$':
        refuse_count(count, format_error::count_before_hold);
        // "$" is returned as "\" too, so callers test for one byte.
        return '\\';
    case ':':
        // Passed over while an item waits; it ends the scan only once format_write_end has cleared
        // items_pending.
        return state.items_pending ? std::nullopt : std::optional<uint8_t>{token};
    case '/':
        refuse_count(count, format_error::count_before_slash);
        sink.end_record();
        return std::nullopt;
    case 'T':
        tab_descriptor(state, sink, count);
        return std::nullopt;
    case 'P':
        scale_descriptor(state, count);
        return std::nullopt;
    case '+':
    case '-':
        signed_scale_descriptor(state, token, count);
        return std::nullopt;
    case 'S':
        sign_descriptor(state, count);
        return std::nullopt;
    case 'B':
        blank_descriptor(state);
        return std::nullopt;
    default:
        refuse_token(token);
    }
}

} // namespace

void open_format(FormatState& state) {
    if (token_read(state) != '(') {
        raise_format_error(format_error::no_opening_parenthesis);
    }
    // Level 1 is already open in the state from opening_state, so this "(" does not go through
    // open_group.
    state.group_start[1] = state.position;
    state.reversion_position = state.position;
}

uint8_t next_descriptor(FormatState& state, const FormatSink& sink) {
    if (state.repeat_left > 1) {
        --state.repeat_left;
        return state.descriptor;
    }
    for (;;) {
        // I5 and 1I5 both give the value 1; the present flag lets act_on refuse a count where none
        // may stand.
        Count count{1, false};
        uint8_t token = token_read(state);
        if (is_format_digit(token)) {
            count = Count{read_number(state, token), true};
            token = token_read(state);
        }
        const std::optional<uint8_t> found = act_on(state, sink, token, count);
        if (found) {
            if (count.present && count.value == 0) {
                raise_format_error(format_error::zero_repeat);
            }
            state.descriptor = *found;
            return *found;
        }
    }
}
