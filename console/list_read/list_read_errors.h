// The errors a free-form READ raises on the console input record, with the
// status that opens each message.
#pragma once

#include "console/errors/run_error.h"

#include <cstdint>

struct ListReadError {
    uint16_t number;
    uint8_t status;
};

inline constexpr uint8_t data_format_status = 14;
inline constexpr uint8_t list_directed_status = 17;

// The value is not a valid integer; also a value too long for the token.
inline constexpr ListReadError not_an_integer{1274, data_format_status};
// The value does not fit 16 bits.
inline constexpr ListReadError out_of_range{1251, data_format_status};
// A repeat factor inside parentheses.
inline constexpr ListReadError repeat_in_parentheses{1281, list_directed_status};
// A repeat factor while another repeat is pending.
inline constexpr ListReadError repeat_while_pending{1282, list_directed_status};
// The count before "*" is not a valid integer.
inline constexpr ListReadError bad_repeat_count{1283, list_directed_status};

// Raised on the current file, which a READ makes the console input record.
[[noreturn]] inline void raise_list_read_error(ListReadError error) {
    raise_io_error(error.number, error.status);
}
