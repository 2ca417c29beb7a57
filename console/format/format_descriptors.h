// What each edit descriptor reads after its letter, and the literals and
// blanks it lays out; the scanner (format_scanner.cpp) picks the descriptor.
#pragma once

#include "console/format/format_sink.h"
#include "console/format/format_state.h"

#include <cstdint>

// The number in front of a descriptor, if any.
struct Count {
    uint16_t value;
    bool present;
};

// Raises error when a count stands in front of a descriptor that takes none.
void refuse_count(const Count& count, uint16_t error);

// 'text' (a doubled apostrophe stands for one) and nH followed by n bytes.
void apostrophe_descriptor(FormatState& state, const FormatSink& sink, const Count& count);
void hollerith_descriptor(FormatState& state, const FormatSink& sink, const Count& count);
// nX: n blanks.
void blanks(const FormatSink& sink, uint16_t n);
// Tn, TLn and TRn.
void tab_descriptor(FormatState& state, const FormatSink& sink, const Count& count);

// kP, +kP and -kP; SP, SS and S; BN and BZ.
void scale_descriptor(FormatState& state, const Count& count);
void signed_scale_descriptor(FormatState& state, uint8_t sign, const Count& count);
void sign_descriptor(FormatState& state, const Count& count);
void blank_descriptor(FormatState& state);

// The widths and digits of Iw.m, A and Aw, the real descriptors and Lw.
void integer_descriptor(FormatState& state);
void character_descriptor(FormatState& state);
void real_descriptor(FormatState& state, uint8_t letter);
void logical_descriptor(FormatState& state);

// A token that is no descriptor: error 1224 for "." or a digit, else 1205.
[[noreturn]] void refuse_token(uint8_t token);
