#include "console/list_read/list_read_state.h"

#include "console/life/runtime_state.h"

ListReadState& list_read_state() {
    return runtime_state().list_read;
}

void open_list_read_state() {
    list_read_state() = ListReadState{};
}
