// Refusals of format texts and items (their numbers are format_error::),
// raised on the statement's file with the status whose words are
// "Data format".
#pragma once

#include "console/errors/error_numbers.h"

#include <cstdint>

// Raises the error on the current file; never returns.
[[noreturn]] void raise_format_error(uint16_t number);
