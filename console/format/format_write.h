// Format-directed output statements: open, one call per item, close.
#pragma once

#include <cstdint>

void format_write_begin(uint16_t unit, uint16_t direction, uint16_t length, const uint8_t* text);
void format_write_int16(int16_t value);
void format_write_int32(int32_t value);
void format_write_chars(uint16_t length, const uint8_t* text);
void format_write_end();

// Whole arrays: each element, first to last, to the single-item operation.
void format_write_int16_array(const int16_t* values, uint16_t count);
void format_write_int32_array(const int32_t* values, uint16_t count);
void format_write_chars_array(const uint8_t* values, uint16_t element_length, uint16_t count);
