// The fixed texts of start-up and termination.
//
// These texts lie in the static data: static_data.h sums their lengths into
// table_bytes(), which places the stack, so changing one moves the FP and SP
// of every error report. The build checks the sum and names it when it moves.
#pragma once

#include <string_view>

// Written with 09h, so it ends in "$".
inline constexpr std::string_view not_enough_memory_text = "Not Enough Memory$";
inline constexpr std::string_view stop_message = "Stop - Program terminated.";
inline constexpr std::string_view pause_message = "Pause.";
inline constexpr std::string_view pause_prompt = "Please press <return> to continue.";
// The name both console records start with, blank-padded to eight.
inline constexpr std::string_view default_console_name = "USER    ";
// The message of a file error raised while no file is current.
inline constexpr std::string_view no_file_message = "Operation error in runtime";
