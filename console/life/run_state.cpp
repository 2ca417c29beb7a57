#include "console/life/run_state.h"

namespace {

struct RunState {
    RunPhase phase = RunPhase::Starting;
    uint8_t exit_status = 0;
};

RunState state;

} // namespace

RunPhase run_phase() {
    return state.phase;
}

void set_run_phase(RunPhase phase) {
    state.phase = phase;
}

uint8_t exit_status() {
    return state.exit_status;
}

void set_exit_status(uint8_t status) {
    state.exit_status = status;
}
