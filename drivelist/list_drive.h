// Lists the ordinary files of a drive's current directory, one 12-character
// line each ("NAME    EXT"), then an empty line, straight through DOS.
#pragma once

#include <cstdint>

// Search block and transfer area in DOS's published layouts.
extern uint8_t search_fcb[37];
extern uint8_t search_dta[33];
extern const uint8_t crlf_text[3];

// drive: address of the drive number; only its low 8 bits are used
// (0 the default drive, 1 = A, 2 = B, ...).
void list_drive(const int16_t* drive);
