// The state of one free-form READ statement, from list_read_begin to
// list_read_end.
#pragma once

#include <cstdint>

inline constexpr uint16_t token_room = 132;

// How the scanner treats blanks, commas and the end of a line.
enum class ScanMode : uint8_t { Plain, Parenthesised, Quoted };

struct ListReadState {
    uint8_t last_separator = ','; // the character that ended the previous item
    uint16_t pending_repeats = 0; // items that take the current token again
    ScanMode mode = ScanMode::Plain;
    uint16_t token_length = 0; // 0: a null value
    uint8_t token[token_room] = {};
};

ListReadState& list_read_state();

// The opening of a statement: last separator ",", no repeats pending, an
// empty token, plain mode.
void open_list_read_state();
