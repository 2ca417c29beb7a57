// The words that file error messages are built from: index 0 joins the word
// to the file's name, indexes 1 to 17 open the message (the error status).
//
// The words lie in the static data, length-prefixed: static_data.h sums them
// into table_bytes(), which places the stack, so changing one moves the FP
// and SP of every error report. The build checks the sum.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

inline constexpr std::array<std::string_view, 18> StatusWords = {
    " error in file ", "Hard data",      "Device name",   "Operation",     "File system",
    "Device offline",  "Lost file",      "File name",     "Device full",   "Unknown device",
    "File not found",  "Protected file", "File in use",   "File not open", "Data format",
    "Line too long",   "Blocking",       "List directed",
};

inline constexpr uint8_t status_word_count = 17;
