// The output statement's entry points: the opening, the items and the close.
#include "console/format/format_write.h"

#include "console/format/format_scanner.h"
#include "console/format/format_state.h"
#include "console/format/int_editing.h"
#include "console/records/console_unit.h"
#include "console/run/file_record.h"
#include "console/run/format_errors.h"
#include "console/run/runtime_entry.h"

#include <optional>
#include <string>

namespace {

// An output statement lays its characters into the console's record.
constexpr FormatSink console_record{put_chars, end_record, record_position, set_record_position};

// Input editing is not built: an input statement only runs the scanner.
constexpr FormatSink no_record{[](const uint8_t*, uint16_t) {}, [] {}, [] { return uint16_t{0}; },
                               [](uint16_t) {}};

// An input statement gets no_record, so its format is still scanned and can still raise errors,
// while no characters reach the console record.
const FormatSink& sink_of(const FormatState& state) {
    return state.direction == FormatDirection::Output ? console_record : no_record;
}

// Call this once for each item and before its characters are put: the scan lays out the literals
// and blanks that stand in front of the item, and uses up one repeat of the descriptor.
uint8_t next_item_descriptor() {
    FormatState& state = format_state();
    return next_descriptor(state, sink_of(state));
}

void put_blanks(const FormatSink& sink, uint16_t n) {
    const uint8_t blank = ' ';
    for (uint16_t i = 0; i < n; ++i) {
        sink.put(&blank, 1);
    }
}

// A or Aw of length bytes.
void edit_characters(const uint8_t* chars, uint16_t length) {
    const FormatState& state = format_state();
    const FormatSink& sink = sink_of(state);
    if (!state.width_given) {
        sink.put(chars, length);
    } else if (length < state.width) {
        // Short items are right-justified: three bytes under A5 come out as two blanks and the
        // three bytes.
        put_blanks(sink, static_cast<uint16_t>(state.width - length));
        sink.put(chars, length);
    } else {
        // Items at least as long as the field keep their leftmost bytes: ABCD under A2 gives AB.
        sink.put(chars, state.width);
    }
}

// An integer item: Iw of its value, or A of its bytes, least significant
// first.
void write_integer(int32_t value, uint16_t size) {
    const uint8_t descriptor = next_item_descriptor();
    const FormatState& state = format_state();
    if (descriptor == 'I') {
        const std::optional<std::string> field =
            edit_integer(value, {state.width, state.minimum_digits, state.plus_signs, state.radix});
        // Only a value that cannot be converted is an error; one too wide for its field comes back
        // as asterisks and is put like any other text.
        if (!field) {
            raise_format_error(format_error::integer_not_convertible);
        }
        sink_of(state).put(reinterpret_cast<const uint8_t*>(field->data()),
                           static_cast<uint16_t>(field->size()));
        return;
    }
    if (descriptor == 'A') {
        // Low byte first: 16961 is hexadecimal 4241 and gives "AB". A 16-bit item has size 2, so
        // the two upper bytes made by sign extension are not put.
        const uint32_t bits = static_cast<uint32_t>(value);
        const uint8_t bytes[4] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                                  static_cast<uint8_t>(bits >> 16),
                                  static_cast<uint8_t>(bits >> 24)};
        edit_characters(bytes, size);
        return;
    }
    raise_format_error(format_error::integer_item_mismatch);
}

} // namespace

void format_write_begin(uint16_t unit, uint16_t direction, uint16_t length, const uint8_t* text) {
    RuntimeScope scope{routines::format_write_begin};
    static_cast<void>(unit); // the console is the only unit
    const FormatDirection way = direction == 0 ? FormatDirection::Output : FormatDirection::Input;
    // Done before open_format, so the file is already current if the opening parenthesis is
    // refused.
    set_current_file(way == FormatDirection::Output ? &console_output_file()
                                                    : &console_input_file());
    FormatState& state = format_state();
    // The whole state is replaced, so scale, radix and sign settings do not carry over from the
    // last statement. Only the pointer to the text is kept: the caller's bytes must stay in place
    // until format_write_end.
    state = opening_state(FormatText{text, length}, way);
    open_format(state);
}

void format_write_int16(int16_t value) {
    RuntimeScope scope{routines::format_write_int16};
    write_integer(value, 2);
}

void format_write_int32(int32_t value) {
    RuntimeScope scope{routines::format_write_int32};
    write_integer(value, 4);
}

void format_write_chars(uint16_t length, const uint8_t* text) {
    RuntimeScope scope{routines::format_write_chars};
    if (next_item_descriptor() != 'A') {
        raise_format_error(format_error::character_item_mismatch);
    }
    edit_characters(text, length);
}

void format_write_end() {
    RuntimeScope scope{routines::format_write_end};
    FormatState& state = format_state();
    // Both flags must be cleared before the last scan: the first makes ":" stop it, the second
    // makes the outermost ")" stop it instead of starting another record.
    state.items_pending = false;
    state.data_seen = false;
    // Lays out what follows the last item, up to the next data descriptor. If repeats are left, as
    // after one item under 3I5, it returns at once and lays out nothing.
    const uint8_t stop = next_descriptor(state, sink_of(state));
    if (state.direction == FormatDirection::Input) {
        return;
    }
    if (stop == '\\') {
        hold_record();
    } else {
        end_record();
    }
}
