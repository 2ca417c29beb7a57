/*
 * Keeps a single scan state, so two READ statements cannot be interleaved.
 */
#include "console/list_read/list_read_state.h"

namespace {

ListReadState state{};

} // namespace

ListReadState& list_read_state() {
    return state;
}

void open_list_read_state() {
    list_read_state() = ListReadState{};
}
