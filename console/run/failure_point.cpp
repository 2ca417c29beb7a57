/*
 * Keeps the latest failure point; a new one overwrites it, and clearing zeroes it.
 */
#include "console/run/failure_point.h"

namespace {

FailurePoint recorded{};

} // namespace

FailurePoint failure_point() {
    return recorded;
}

void record_failure_point(const FailurePoint& point) {
    recorded = point;
}

void clear_failure_point() {
    recorded = FailurePoint{};
}
