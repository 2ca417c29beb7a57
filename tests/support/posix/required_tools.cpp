/*
 * Looks for each named program in the directories of PATH and a few system ones, then passes,
 * skips or fails the test according to what is missing and to SKIP_TOOL_TESTS.
 */
#include "tests/support/required_tools.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <unistd.h>

namespace e2e {

const std::string& tool_path() {
    // Built once, at the first call; a later change of PATH in this process has no effect.
    static const std::string path = [] {
        const char* own = std::getenv("PATH");
        return std::string(own != nullptr ? own : "") + ":/usr/local/sbin:/usr/sbin:/sbin";
    }();
    return path;
}

bool have_tool(const std::string& name) {
    std::stringstream dirs(tool_path());
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

// Gathers all missing names before deciding, so one message lists them together. The skip and the
// failure return from this function only, not from its caller.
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
    if (skip != nullptr && std::string(skip) == "1") {
        GTEST_SKIP() << "not installed: " << missing << " (SKIP_TOOL_TESTS=1)";
    }
    FAIL() << "not installed: " << missing
           << " (tools/install-test-deps.sh installs it; SKIP_TOOL_TESTS=1 skips this test)";
}

} // namespace e2e
