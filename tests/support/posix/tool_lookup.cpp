/*
 * Finds programs by walking a colon-separated directory list, built once from PATH with the sbin
 * directories last, and asking access whether each candidate may be executed.
 */
#include "tests/support/required_tools.h"

#include <cstdlib>
#include <sstream>
#include <unistd.h>

namespace e2e {

const std::string& tool_path() {
    static const std::string path = [] {
        const char* own = std::getenv("PATH");
        return std::string(own != nullptr ? own : "") + ":/usr/local/sbin:/usr/sbin:/sbin";
    }();
    return path;
}

bool have_tool(const std::string& name) {
    std::stringstream dirs(tool_path());
    for (std::string dir; std::getline(dirs, dir, ':');) {
        // An unset PATH leaves an empty first entry, which is skipped.
        if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace e2e
