/*
 * Gives each run-time routine a frame on the modelled stack and keeps the failure point for the
 * outermost one. Nested routines find a point already recorded and leave it alone.
 */
#include "console/run/runtime_entry.h"

#include "console/run/failure_point.h"
#include "console/run/memory_model.h"
#include "console/run/raise_errors.h"
#include "console/run/run_state.h"

namespace {

bool point_recorded() {
    return failure_point().stack_pointer != 0;
}

FailurePoint point_here(const RuntimeRoutine& routine) {
    return FailurePoint{memory::layout().code_segment, routine.code_offset, memory::frame_pointer(),
                        memory::stack_pointer()};
}

} // namespace

void enter_runtime(const RuntimeRoutine& routine) {
    if (!memory::frame_fits(routine.frame_bytes)) {
        if (!point_recorded()) {
            record_failure_point(point_here(routine));
        }
        // The point is taken before this reset, so it keeps the stack pointer at which the
        // overflow happened.
        memory::reset_stack();
        raise_system_error(SystemError::stack_overflow);
    }
    memory::push_frame(routine.code_offset, routine.frame_bytes);
    // Recorded after the push, so it holds the new frame's values: from SP FE40h, a 16-byte frame
    // gives FP FE3Ah and SP FE30h.
    if (!point_recorded()) {
        record_failure_point(point_here(routine));
    }
}

void leave_runtime(const RuntimeRoutine& routine) {
    // Once the program is ending, frames are not unwound any more.
    if (run_phase() == RunPhase::Ending) {
        return;
    }
    // Compared before the pop, while SP is still this frame's. A nested routine has a lower SP, so
    // it does not clear its caller's point.
    const FailurePoint point = failure_point();
    if (point.stack_pointer == memory::stack_pointer() &&
        point.code_offset == routine.code_offset) {
        clear_failure_point();
    }
    memory::pop_frame();
}
