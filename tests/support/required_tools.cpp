/*
 * Gathers all the missing tools before deciding, so that one message names them all, then skips or
 * fails the test.
 */
#include "tests/support/required_tools.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace e2e {

void require_tools(std::initializer_list<const char*> names) {
    std::string missing;
    for (const char* name : names) {
        if (!have_tool(name)) {
            missing += (missing.empty() ? "" : ", ") + std::string(name);
        }
    }
    if (missing.empty()) {
        return;
    }
    const char* skip = std::getenv("SKIP_TOOL_TESTS");
    // Just the exact value 1 skips; unset, empty or other values go on to the failure.
    if (skip != nullptr && std::string(skip) == "1") {
        GTEST_SKIP() << "not installed: " << missing << " (SKIP_TOOL_TESTS=1)";
    }
    FAIL() << "not installed: " << missing
           << " (tools/install-test-deps.sh installs it; SKIP_TOOL_TESTS=1 skips this test)";
}

} // namespace e2e
