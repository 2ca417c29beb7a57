#include "tests/support/required_tools.h"

#include "tests/support/windows/native_run.h"

#include <map>
#include <mutex>

namespace e2e {

// Linux's PATH, which wine keeps from the Windows programs (they see
// Windows' own), asked of the shell once.
const std::string& tool_path() {
    static const std::string path =
        native_output("printf %s \"$PATH\"") + ":/usr/local/sbin:/usr/sbin:/sbin";
    return path;
}

bool have_tool(const std::string& name) {
    static std::mutex lock;
    static std::map<std::string, bool> known;
    const std::lock_guard<std::mutex> held(lock);
    const auto found = known.find(name);
    if (found != known.end()) {
        return found->second;
    }
    const bool there =
        !native_output("PATH='" + tool_path() + "' command -v '" + name + "'").empty();
    known[name] = there;
    return there;
}

} // namespace e2e
