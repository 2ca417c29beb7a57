// The free-form (list-directed) READ statement: open, one call per item, close.
#pragma once

#include <cstdint>

void list_read_begin(uint16_t unit, uint16_t direction);
void list_read_int16(int16_t* variable);
void list_read_end();
