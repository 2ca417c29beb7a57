// The errors a free-form READ raises on the console input record, with the
// status that opens each message.
#pragma once

#include "console/errors/error_numbers.h"
#include "console/run/raise_errors.h"

#include <cstdint>

struct ListReadError {
    uint16_t number;
    uint8_t status;
};

// The value is not a valid integer; also a value too long for the token.
inline constexpr ListReadError not_an_integer{list_read_error::not_an_integer,
                                              file_status::data_format};
// The value does not fit 16 bits.
inline constexpr ListReadError out_of_range{list_read_error::out_of_range,
                                            file_status::data_format};
// A repeat factor inside parentheses.
inline constexpr ListReadError repeat_in_parentheses{list_read_error::repeat_in_parentheses,
                                                     file_status::list_directed};
// A repeat factor while another repeat is pending.
inline constexpr ListReadError repeat_while_pending{list_read_error::repeat_while_pending,
                                                    file_status::list_directed};
// The count before "*" is not a valid integer.
inline constexpr ListReadError bad_repeat_count{list_read_error::bad_repeat_count,
                                                file_status::list_directed};

// Raised on the current file, which a READ makes the console input record.
[[noreturn]] inline void raise_list_read_error(ListReadError error) {
    raise_io_error(error.number, error.status);
}
