/*
 * Makes symbolic links by running ln -s.
 */
#include "tests/support/symbolic_link.h"

#include "tests/support/windows/native_run.h"

#include <gtest/gtest.h>

namespace e2e {

void make_symlink(const std::string& target, const std::string& link) {
    const NativeResult made = run_native({"ln", "-s", target, link}, "", "", 10000);
    // A nonzero status fails the test but does not stop it; the caller carries on.
    EXPECT_EQ(made.status, 0) << link << " -> " << target << ": " << made.err;
}

} // namespace e2e
