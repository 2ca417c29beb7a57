/*
 * Swaps in divide_fault_handler and later puts back the vector found before it; the saved flag
 * turns a second restore into a no-op.
 */
#include "console/run/divide_vector.h"

#include "dos/dos.h"

namespace {

SavedVector saved{};

} // namespace

void take_over_divide_vector() {
    saved.handler = dos::get_vector(dos::divide_error_vector);
    saved.saved = true;
    dos::set_vector(dos::divide_error_vector, &divide_fault_handler);
}

void put_back_divide_vector() {
    if (!saved.saved) {
        return;
    }
    saved.saved = false;
    dos::set_vector(dos::divide_error_vector, saved.handler);
}

void reset_saved_vector() {
    saved = SavedVector{};
}
