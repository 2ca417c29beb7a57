/*
 * Moves one shared position through the format text; token_read builds on raw_read, and the number
 * readers on token_read, so the bounds check in raw_read covers them all.
 */
#include "console/format/format_reader.h"

#include "console/run/format_errors.h"

uint8_t raw_read(FormatState& state) {
    // Positions count from 1, so the last byte is the one at position length.
    if (state.position > state.format.length) {
        raise_format_error(format_error::beyond_text);
    }
    const uint8_t byte = state.format.text[state.position - 1];
    ++state.position;
    return byte;
}

uint8_t token_read(FormatState& state) {
    uint8_t byte = raw_read(state);
    while (byte == ' ') {
        byte = raw_read(state);
    }
    if (byte >= 'a' && byte <= 'z') {
        byte = static_cast<uint8_t>(byte - 'a' + 'A');
    }
    return byte;
}

void put_back(FormatState& state) {
    // Blanks skipped before a token stay skipped, so the next token_read returns the same token.
    --state.position;
}

uint16_t read_number(FormatState& state, uint8_t first_digit) {
    uint16_t value = static_cast<uint16_t>(first_digit - '0');
    for (uint8_t byte = token_read(state); is_format_digit(byte); byte = token_read(state)) {
        // Larger numbers wrap: 70000 becomes 4464.
        value = static_cast<uint16_t>(value * 10 + (byte - '0'));
    }
    put_back(state);
    return value;
}

std::optional<uint16_t> number_follows(FormatState& state) {
    const uint8_t byte = token_read(state);
    if (is_format_digit(byte)) {
        return read_number(state, byte);
    }
    put_back(state);
    return std::nullopt;
}
