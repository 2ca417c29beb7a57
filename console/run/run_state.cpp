/*
 * Keeps the run phase and exit status in one record, so that a reset returns both to their
 * defaults together.
 */
#include "console/run/run_state.h"

namespace {

RunState run{};

} // namespace

RunPhase run_phase() {
    return run.phase;
}

void set_run_phase(RunPhase phase) {
    run.phase = phase;
}

uint8_t exit_status() {
    return run.exit_status;
}

void set_exit_status(uint8_t status) {
    run.exit_status = status;
}

void reset_run_state() {
    run = RunState{};
}
