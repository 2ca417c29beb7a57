#include "console/format/format_scanner.h"

#include "console/errors/format_errors.h"
#include "console/format/format_reader.h"

#include <algorithm>
#include <optional>

namespace {

// The number in front of a descriptor, if any.
struct Count {
    uint16_t value;
    bool present;
};

void refuse_count(const Count& count, uint16_t error) {
    if (count.present) {
        raise_format_error(error);
    }
}

uint16_t required_number(FormatState& state, uint16_t error) {
    const uint8_t byte = token_read(state);
    if (!is_format_digit(byte)) {
        raise_format_error(error);
    }
    return read_number(state, byte);
}

uint16_t required_width(FormatState& state) {
    const uint16_t width = required_number(state, format_error::no_width);
    if (width == 0) {
        raise_format_error(format_error::zero_width);
    }
    return width;
}

void put_byte(const FormatSink& sink, uint8_t byte) {
    sink.put(&byte, 1);
}

uint8_t data_descriptor(FormatState& state, uint8_t letter, uint16_t repeat) {
    state.repeat_left = repeat;
    state.data_seen = true;
    if (state.level >= 2) {
        state.inner_group_data = true;
    }
    return letter;
}

void open_group(FormatState& state, uint16_t repeat) {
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
        state.last_closed_group_start = state.inner_group_start;
        if (state.inner_group_data) {
            state.reversion_position = state.inner_group_start;
            state.reversion_count = state.inner_group_count;
            state.reversion_level = 2;
        }
    }
    if (state.group_repeat[state.level] > 1) {
        --state.group_repeat[state.level];
        state.position = state.group_start[state.level];
        return false;
    }
    if (state.level > 1) {
        --state.level;
        return false;
    }
    if (!state.data_seen) {
        return true;
    }
    // An item is waiting and the format has run out: it goes on in a new
    // record from the reversion point.
    sink.end_record();
    revert(state);
    return false;
}

void apostrophe_literal(FormatState& state, const FormatSink& sink) {
    for (;;) {
        const uint8_t byte = raw_read(state);
        if (byte == '\'') {
            if (raw_read(state) != '\'') {
                put_back(state);
                return;
            }
        }
        put_byte(sink, byte);
    }
}

void hollerith_literal(FormatState& state, const FormatSink& sink, uint16_t length) {
    for (uint16_t i = 0; i < length; ++i) {
        put_byte(sink, raw_read(state));
    }
}

void blanks(const FormatSink& sink, uint16_t n) {
    for (uint16_t i = 0; i < n; ++i) {
        put_byte(sink, ' ');
    }
}

// Tn, TLn and TRn; record position n is the record's byte n - 1.
void tab(FormatState& state, const FormatSink& sink) {
    const uint8_t next = token_read(state);
    if (next == 'L' || next == 'R') {
        const uint16_t n = required_number(state, format_error::t_move_without_number);
        const uint16_t at = sink.position();
        if (next == 'L') {
            sink.set_position(n > at ? 0 : static_cast<uint16_t>(at - n));
        } else {
            sink.set_position(static_cast<uint16_t>(std::min<uint32_t>(uint32_t{at} + n, 0xFFFF)));
        }
        return;
    }
    if (!is_format_digit(next)) {
        raise_format_error(format_error::t_with_other_letter);
    }
    const uint16_t n = read_number(state, next);
    sink.set_position(n == 0 ? 0 : static_cast<uint16_t>(n - 1));
}

void signed_scale(FormatState& state, uint8_t sign) {
    const uint16_t k = required_number(state, format_error::sign_without_number);
    if (token_read(state) != 'P') {
        raise_format_error(format_error::signed_number_without_p);
    }
    const int16_t magnitude = static_cast<int16_t>(k);
    state.scale_factor = sign == '-' ? static_cast<int16_t>(-magnitude) : magnitude;
}

void sign_control(FormatState& state) {
    const uint8_t next = token_read(state);
    if (next == 'P') {
        state.plus_signs = true;
        return;
    }
    if (next != 'S') {
        put_back(state);
    }
    state.plus_signs = false;
}

void blank_control(FormatState& state) {
    const uint8_t next = token_read(state);
    if (next != 'N' && next != 'Z') {
        raise_format_error(format_error::b_without_n_or_z);
    }
}

void integer_descriptor(FormatState& state) {
    state.width = required_width(state);
    state.minimum_digits = 0;
    if (token_read(state) == '.') {
        state.minimum_digits = required_number(state, format_error::no_number_after_point);
    } else {
        put_back(state);
    }
}

void character_descriptor(FormatState& state) {
    const std::optional<uint16_t> width = number_follows(state);
    state.width_given = width.has_value();
    if (width) {
        if (*width == 0) {
            raise_format_error(format_error::zero_character_width);
        }
        state.width = *width;
    }
}

// Dw.d, Ew.d, Ew.dEe, Fw.d, Gw.d and Gw.dEe.
void real_descriptor(FormatState& state, uint8_t letter) {
    state.width = required_width(state);
    if (token_read(state) != '.') {
        raise_format_error(format_error::no_fraction);
    }
    state.minimum_digits = required_number(state, format_error::no_number_after_point);
    state.exponent_digits = 2;
    if (letter != 'E' && letter != 'G') {
        return;
    }
    if (token_read(state) != 'E') {
        put_back(state);
        return;
    }
    state.exponent_digits = required_number(state, format_error::no_exponent_width);
    if (state.exponent_digits == 0) {
        raise_format_error(format_error::zero_exponent_width);
    }
}

// Acts on one token; returns the descriptor when the scan returns or stops
// at it.
std::optional<uint8_t> act_on(FormatState& state, const FormatSink& sink, uint8_t token,
                              const Count& count) {
    const bool input = state.direction == FormatDirection::Input;
    switch (token) {
    case '(':
        open_group(state, count.value);
        return std::nullopt;
    case ')':
        refuse_count(count, format_error::count_before_close);
        if (close_group(state, sink)) {
            return token;
        }
        return std::nullopt;
    case ',':
        refuse_count(count, format_error::count_before_comma);
        return std::nullopt;
    case '\'':
        refuse_count(count, format_error::count_before_literal);
        if (input) {
            raise_format_error(format_error::literal_on_input);
        }
        apostrophe_literal(state, sink);
        return std::nullopt;
    case 'H':
        if (!count.present) {
            raise_format_error(format_error::hollerith_without_count);
        }
        if (input) {
            raise_format_error(format_error::hollerith_on_input);
        }
        hollerith_literal(state, sink, count.value);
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
        state.width = required_width(state);
        return data_descriptor(state, token, count.value);
    case 'R':
        state.radix = count.present ? count.value : 10;
        return data_descriptor(state, token, 1);
    case '\\':
    case '$':
        refuse_count(count, format_error::count_before_hold);
        return '\\';
    case ':':
        if (state.items_pending) {
            return std::nullopt;
        }
        return token;
    case '/':
        refuse_count(count, format_error::count_before_slash);
        sink.end_record();
        return std::nullopt;
    case 'T':
        refuse_count(count, format_error::count_before_t);
        tab(state, sink);
        return std::nullopt;
    case 'P':
        if (!count.present) {
            raise_format_error(format_error::scale_without_count);
        }
        state.scale_factor = static_cast<int16_t>(count.value);
        return std::nullopt;
    case '+':
    case '-':
        refuse_count(count, format_error::count_before_sign);
        signed_scale(state, token);
        return std::nullopt;
    case 'S':
        refuse_count(count, format_error::count_before_s);
        sign_control(state);
        return std::nullopt;
    case 'B':
        blank_control(state);
        return std::nullopt;
    default:
        if (token == '.' || is_format_digit(token)) {
            raise_format_error(format_error::point_or_second_number);
        }
        raise_format_error(format_error::no_descriptor);
    }
}

} // namespace

void open_format(FormatState& state) {
    if (token_read(state) != '(') {
        raise_format_error(format_error::no_opening_parenthesis);
    }
    state.group_start[1] = state.position;
    state.reversion_position = state.position;
}

uint8_t next_descriptor(FormatState& state, const FormatSink& sink) {
    if (state.repeat_left > 1) {
        --state.repeat_left;
        return state.descriptor;
    }
    for (;;) {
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
