#include "console/life/divide_vector.h"

#include "console/life/startup.h"
#include "dos/dos.h"

namespace {

struct SavedVector {
    bool saved = false;
    dos::InterruptHandler handler = nullptr;
};

SavedVector saved_divide_vector;

} // namespace

void take_over_divide_vector() {
    saved_divide_vector.handler = dos::get_vector(dos::divide_error_vector);
    saved_divide_vector.saved = true;
    dos::set_vector(dos::divide_error_vector, &divide_fault_handler);
}

void put_back_divide_vector() {
    if (!saved_divide_vector.saved) {
        return;
    }
    saved_divide_vector.saved = false;
    dos::set_vector(dos::divide_error_vector, saved_divide_vector.handler);
}
