// The one-call runs of a program, over the platform's Process.
#include "tests/support/run_process.h"

namespace e2e {

// The option counts seconds and finish takes milliseconds, so 5 is passed as 5000.
ProcessResult run_process(const std::string& path, const ProcessOptions& options) {
    Process p(path, {}, options);
    return p.finish(options.input, options.timeout_seconds * 1000);
}

ProcessResult run(const std::string& path, const std::vector<std::string>& args,
                  const std::string& input,
                  const std::vector<std::pair<std::string, std::string>>& env, Stdout stdout_mode) {
    ProcessOptions options;
    options.env = env;
    options.stdout_mode = stdout_mode;
    Process p(path, args, options);
    // No timeout is given here, so finish applies its own default.
    return p.finish(input);
}

} // namespace e2e
