#include "console/list_read/list_read_state.h"

namespace {

ListReadState state{',', 0, ScanMode::Plain, 0, {}};

} // namespace

ListReadState& list_read_state() {
    return state;
}

void reset_list_read_state() {
    state.last_separator = ',';
    state.pending_repeats = 0;
    state.mode = ScanMode::Plain;
    state.token_length = 0;
}
