#include "console/life/runtime_state.h"

namespace {

RuntimeState state{};

} // namespace

RuntimeState& runtime_state() {
    return state;
}

void reset_runtime_state() {
    state = RuntimeState{};
}
