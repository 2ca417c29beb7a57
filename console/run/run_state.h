// Where the program is in its life, and the exit status it will end with.
#pragma once

#include "console/errors/error_numbers.h"

#include <cstdint>

enum class RunPhase : uint8_t { Starting, Running, Ending };

struct RunState {
    RunPhase phase = RunPhase::Starting;
    uint8_t exit_status = exit_code::normal;
};

RunPhase run_phase();
void set_run_phase(RunPhase phase);

// 0 at start; 1 once a failure has been reported.
uint8_t exit_status();
void set_exit_status(uint8_t status);

// Starting, with status 0, as at load.
void reset_run_state();
