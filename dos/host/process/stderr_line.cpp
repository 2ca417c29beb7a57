#include "dos/host/process/stderr_line.h"

#include <cerrno>
#include <unistd.h>

namespace dos::host {

void report_to_stderr(const std::string& line) {
    std::string message = program_invocation_short_name;
    message += ": ";
    message += line;
    message += '\n';
    [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, message.data(), message.size());
}

} // namespace dos::host
