/*
 * Reads what follows a descriptor's letter, once the letter and any count before it have been
 * consumed. Widths, digits, scale and sign settings are stored in FormatState, while literals,
 * blanks and tab moves go straight to the FormatSink. The reading functions leave the position
 * just past their descriptor: a token read to see whether an option follows is put back when it
 * does not belong. Malformed text ends in raise_format_error, which does not return.
 */
#include "console/format/format_descriptors.h"

#include "console/format/format_reader.h"
#include "console/run/format_errors.h"

#include <algorithm>
#include <optional>

namespace {

// The caller passes the error, so the same missing digit is reported as a missing width, fraction,
// exponent or move.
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

bool on_input(const FormatState& state) {
    return state.direction == FormatDirection::Input;
}

} // namespace

void refuse_count(const Count& count, uint16_t error) {
    // Tests present rather than value, so even an explicit count of 1 is refused.
    if (count.present) {
        raise_format_error(error);
    }
}

void apostrophe_descriptor(FormatState& state, const FormatSink& sink, const Count& count) {
    refuse_count(count, format_error::count_before_literal);
    if (on_input(state)) {
        raise_format_error(format_error::literal_on_input);
    }
    for (;;) {
        const uint8_t byte = raw_read(state);
        if (byte == '\'') {
            // After an apostrophe the next byte decides: in 'IT''S' the pair yields one apostrophe
            // and the text goes on, while the last one is followed by something else, which is put
            // back for the scanner.
            if (raw_read(state) != '\'') {
                put_back(state);
                return;
            }
        }
        put_byte(sink, byte);
    }
}

void hollerith_descriptor(FormatState& state, const FormatSink& sink, const Count& count) {
    if (!count.present) {
        raise_format_error(format_error::hollerith_without_count);
    }
    if (on_input(state)) {
        raise_format_error(format_error::hollerith_on_input);
    }
    // Raw reads keep blanks and lower case as they stand. A count that runs past the text ends in
    // error 1200, after the earlier bytes have already gone to the sink.
    for (uint16_t i = 0; i < count.value; ++i) {
        put_byte(sink, raw_read(state));
    }
}

void blanks(const FormatSink& sink, uint16_t n) {
    for (uint16_t i = 0; i < n; ++i) {
        put_byte(sink, ' ');
    }
}

// Record position n is the record's byte n - 1.
void tab_descriptor(FormatState& state, const FormatSink& sink, const Count& count) {
    refuse_count(count, format_error::count_before_t);
    const uint8_t next = token_read(state);
    if (next == 'L' || next == 'R') {
        const uint16_t n = required_number(state, format_error::t_move_without_number);
        const uint16_t at = sink.position();
        if (next == 'L') {
            // Stops at the record's start: from position 4, TL3 gives 1 and TL6 gives 0 instead of
            // wrapping round.
            sink.set_position(n > at ? 0 : static_cast<uint16_t>(at - n));
        } else {
            // Added in 32 bits and capped: 65530 + 10 gives 65535, where 16 bits would wrap to 4.
            sink.set_position(static_cast<uint16_t>(std::min<uint32_t>(uint32_t{at} + n, 0xFFFF)));
        }
        return;
    }
    if (!is_format_digit(next)) {
        raise_format_error(format_error::t_with_other_letter);
    }
    const uint16_t n = read_number(state, next);
    // T1 is position 0, and T0 is taken the same way, since 0 - 1 would become 65535.
    sink.set_position(n == 0 ? 0 : static_cast<uint16_t>(n - 1));
}

void scale_descriptor(FormatState& state, const Count& count) {
    if (!count.present) {
        raise_format_error(format_error::scale_without_count);
    }
    state.scale_factor = static_cast<int16_t>(count.value);
}

void signed_scale_descriptor(FormatState& state, uint8_t sign, const Count& count) {
    refuse_count(count, format_error::count_before_sign);
    const uint16_t k = required_number(state, format_error::sign_without_number);
    if (token_read(state) != 'P') {
        raise_format_error(format_error::signed_number_without_p);
    }
    const int16_t magnitude = static_cast<int16_t>(k);
    state.scale_factor = sign == '-' ? static_cast<int16_t>(-magnitude) : magnitude;
}

void sign_descriptor(FormatState& state, const Count& count) {
    refuse_count(count, format_error::count_before_s);
    const uint8_t next = token_read(state);
    if (next == 'P') {
        state.plus_signs = true;
        return;
    }
    if (next != 'S') {
        // A plain S acts as SS; the token after it belongs to whatever comes next.
        put_back(state);
    }
    state.plus_signs = false;
}

void blank_descriptor(FormatState& state) {
    const uint8_t next = token_read(state);
    if (next != 'N' && next != 'Z') {
        raise_format_error(format_error::b_without_n_or_z);
    }
}

void integer_descriptor(FormatState& state) {
    state.width = required_width(state);
    // Cleared first, so that the 3 of an earlier I5.3 does not carry over to a plain I5.
    state.minimum_digits = 0;
    if (token_read(state) == '.') {
        state.minimum_digits = required_number(state, format_error::no_number_after_point);
    } else {
        put_back(state);
    }
}

void character_descriptor(FormatState& state) {
    const std::optional<uint16_t> width = number_follows(state);
    // A bare A leaves the former width in state, so width means something for this descriptor only
    // when width_given is true.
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
    // The field that holds m for Iw.m holds d here: E12.4E3 stores width 12, minimum_digits 4 and
    // exponent_digits 3.
    state.minimum_digits = required_number(state, format_error::no_number_after_point);
    // Stays 2 for D and F, and for E and G without an Ee part.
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

void logical_descriptor(FormatState& state) {
    state.width = required_width(state);
}

// Both paths raise, which the noreturn declaration in the header relies on.
void refuse_token(uint8_t token) {
    if (token == '.' || is_format_digit(token)) {
        raise_format_error(format_error::point_or_second_number);
    }
    raise_format_error(format_error::no_descriptor);
}
