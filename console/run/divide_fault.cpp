#include "console/run/divide_vector.h"
#include "console/run/failure_point.h"
#include "console/run/memory_model.h"
#include "console/run/raise_errors.h"

// Entered by the processor: the fault's own point replaces any recorded one.
void divide_fault_handler(const dos::InterruptFrame& frame) {
    record_failure_point(FailurePoint{frame.code_segment, frame.code_offset,
                                      memory::frame_pointer(), memory::stack_pointer()});
    raise_system_error(SystemError::signed_divide_by_zero);
}
