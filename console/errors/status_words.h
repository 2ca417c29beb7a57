// The words that file error messages are built from: index 0 joins the word
// to the file's name, indexes 1 to 17 open the message (the error status).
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
