/*
 * Reads and sets the run phase and exit status, which live in runtime_state() and not here.
 */
#include "console/life/run_state.h"

#include "console/life/runtime_state.h"

RunPhase run_phase() {
    return runtime_state().run.phase;
}

void set_run_phase(RunPhase phase) {
    runtime_state().run.phase = phase;
}

uint8_t exit_status() {
    return runtime_state().run.exit_status;
}

void set_exit_status(uint8_t status) {
    runtime_state().run.exit_status = status;
}
