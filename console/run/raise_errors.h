// Run-time failures: raised where they happen, reported once, and the
// program ends through program_exit.
#pragma once

#include "console/errors/error_numbers.h"
#include "console/errors/run_error.h"

#include <cstdint>

// An error on the current file (status 0 when none is current).
[[noreturn]] void raise_io_error(uint16_t number, uint8_t status);
// An error 2000 + n.
[[noreturn]] void raise_system_error(SystemError error);
// The report, then the program's exit with the failure status.
[[noreturn]] void report_run_error(const RunError& error);
