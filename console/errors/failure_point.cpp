/*
 * Keeps the failure point in the shared runtime state; readers get a copy, and writers replace it
 * whole.
 */
#include "console/errors/run_error.h"
#include "console/life/runtime_state.h"

FailurePoint failure_point() {
    return runtime_state().failure_point;
}

void record_failure_point(const FailurePoint& point) {
    runtime_state().failure_point = point;
}

void clear_failure_point() {
    runtime_state().failure_point = FailurePoint{};
}
