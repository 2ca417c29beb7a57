// The messages of the errors numbered 2000 + n: a list of words, and for
// each error its n and the run of words that make its message.
//
// Words and table lie in the static data: static_data.h sums them into
// table_bytes(), which places the stack, so a change here moves the FP and
// SP of every error report. The build checks the sum.
#pragma once

#include "console/errors/error_numbers.h"

#include <array>
#include <cstdint>
#include <string_view>

inline constexpr std::array<std::string_view, 4> system_error_words = {
    "stack",
    "overflow",
    "signed",
    "divide by zero",
};

struct SystemErrorEntry {
    SystemError error;
    uint8_t first_word;
    uint8_t word_count;
};

inline constexpr std::array<SystemErrorEntry, 2> system_error_table = {{
    {SystemError::stack_overflow, 0, 2},
    {SystemError::signed_divide_by_zero, 2, 2},
}};
