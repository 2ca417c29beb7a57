// Building the RunError of each kind of failure; raising them is separate.
#pragma once

#include "console/errors/error_numbers.h"
#include "console/errors/run_error.h"

#include <cstdint>
#include <string_view>

// A file error on a file named name: the status word, " error in file ",
// the name, the name cut short so that the whole fits the message room.
RunError file_error(uint16_t number, uint8_t status, std::string_view name);

// A file error raised while no file is current: status 0.
RunError no_file_error(uint16_t number);

// An error 2000 + n: its words joined by a blank, a blank after the last.
RunError system_error(SystemError which);
