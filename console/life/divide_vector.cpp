/*
 * Points the divide-error vector at the run-time's handler and later restores the handler that was
 * there before.
 */
#include "console/life/divide_vector.h"

#include "console/life/runtime_state.h"
#include "console/life/startup.h"
#include "dos/dos.h"

void take_over_divide_vector() {
    SavedVector& saved = runtime_state().divide_vector;
    saved.handler = dos::get_vector(dos::divide_error_vector);
    saved.saved = true;
    dos::set_vector(dos::divide_error_vector, &divide_fault_handler);
}

void put_back_divide_vector() {
    SavedVector& saved = runtime_state().divide_vector;
    // Makes a second call, or one without a takeover, do nothing.
    if (!saved.saved) {
        return;
    }
    saved.saved = false;
    dos::set_vector(dos::divide_error_vector, saved.handler);
}
