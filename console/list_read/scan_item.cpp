/*
 * Collects the characters of one value from the input record into the shared token. scan_item
 * first settles the cases that read nothing, a pending repeat or an earlier slash, then feeds
 * characters one by one to quoted_char or unquoted_char until the item ends. The separator left
 * behind decides how the next call takes a leading comma; after a slash, once the repeats are used
 * up, further calls of the statement give null values.
 */
#include "console/list_read/scan_item.h"

#include "console/list_read/list_read_errors.h"
#include "console/list_read/list_read_state.h"
#include "console/list_read/parse_integer.h"
#include "console/records/console_unit.h"

#include <cstdint>
#include <optional>

namespace {

constexpr uint8_t blank = 0x20;
constexpr uint8_t tab = 0x09;
constexpr uint8_t apostrophe = '\'';

uint8_t take_char() {
    uint8_t c = 0;
    take_chars(&c, 1);
    return c;
}

// A value that would pass the token's room cannot be a valid integer.
void append(ListReadState& state, uint8_t c) {
    if (state.token_length == token_room) {
        raise_list_read_error(not_an_integer);
    }
    state.token[state.token_length] = c;
    ++state.token_length;
}

void take_repeat_factor(ListReadState& state) {
    if (state.mode == ScanMode::Parenthesised) {
        raise_list_read_error(repeat_in_parentheses);
    }
    if (state.pending_repeats != 0) {
        raise_list_read_error(repeat_while_pending);
    }
    const std::optional<int32_t> count = parse_integer(state.token, state.token_length);
    if (!count) {
        raise_list_read_error(bad_repeat_count);
    }
    // The item being scanned takes the first value itself: 3*5 leaves 2 repeats for later calls.
    state.pending_repeats = static_cast<uint16_t>(*count - 1);
    state.token_length = 0;
}

enum class Step : uint8_t { Continue, ItemEnds };

// Inside quotes: the end of a line is dropped, a doubled apostrophe stands
// for one, and a single one closes the value; the character after it is
// the separator.
Step quoted_char(ListReadState& state, uint8_t c) {
    // The flag goes up when take_char runs past the line, so c is a supplied blank and not part of
    // the text.
    if (record_exhausted()) {
        return Step::Continue;
    }
    if (c != apostrophe) {
        append(state, c);
        return Step::Continue;
    }
    const uint8_t after = take_char();
    if (after == apostrophe) {
        append(state, apostrophe);
        return Step::Continue;
    }
    // When the closing quote is the last character of the line, after is the supplied blank, which
    // then serves as the separator.
    state.last_separator = after == tab ? blank : after;
    return Step::ItemEnds;
}

Step unquoted_char(ListReadState& state, uint8_t c) {
    if (c == tab) {
        c = blank;
    }
    const bool token_empty = state.token_length == 0;
    if (c == blank) {
        // Leading blanks are skipped, but after 3* the pending count makes a blank end the item,
        // which gives three null values.
        if ((token_empty && state.pending_repeats == 0) || state.mode == ScanMode::Parenthesised) {
            return Step::Continue;
        }
        state.last_separator = blank;
        return Step::ItemEnds;
    }
    if (c == '(' && token_empty) {
        state.mode = ScanMode::Parenthesised;
        return Step::Continue;
    }
    if (c == ')' && state.mode == ScanMode::Parenthesised) {
        state.last_separator = blank;
        return Step::ItemEnds;
    }
    if (c == apostrophe && token_empty) {
        state.mode = ScanMode::Quoted;
        return Step::Continue;
    }
    if (c == '*') {
        take_repeat_factor(state);
        return Step::Continue;
    }
    if (c == ',') {
        // In "5 , 7" the blank has already ended the 5, so the comma adds no null value; a second
        // comma would, because the separator is now a comma.
        if (token_empty && state.last_separator == blank && state.pending_repeats == 0) {
            // The comma belongs to the blank before it.
            state.last_separator = ',';
            return Step::Continue;
        }
        // Inside parentheses a comma is text: (1,2) gives the token 1,2.
        if (state.mode == ScanMode::Parenthesised) {
            append(state, c);
            return Step::Continue;
        }
        state.last_separator = ',';
        return Step::ItemEnds;
    }
    if (c == '/') {
        state.last_separator = '/';
        return Step::ItemEnds;
    }
    append(state, c);
    return Step::Continue;
}

} // namespace

void scan_item() {
    ListReadState& state = list_read_state();
    // The token is left untouched, so the caller converts the same characters again.
    if (state.pending_repeats != 0) {
        --state.pending_repeats;
        return;
    }
    // Emptied before the slash test, so that the early return there yields a null value.
    state.token_length = 0;
    if (state.last_separator == '/') {
        return;
    }
    state.mode = ScanMode::Plain;
    for (;;) {
        // The end of a line first arrives as one blank, which ends a number under way; a new line
        // is fetched when a further character is needed.
        if (record_exhausted()) {
            next_input_line();
        }
        const uint8_t c = take_char();
        const Step step =
            state.mode == ScanMode::Quoted ? quoted_char(state, c) : unquoted_char(state, c);
        if (step == Step::ItemEnds) {
            return;
        }
    }
}
