/*
 * Thin calls to the C library: the name and the settings are its own strings, and a short or
 * failed write is not tried again.
 */
#include "dos/host/process/host_process.h"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

namespace dos::host {

const char* program_short_name() {
    return program_invocation_short_name;
}

const char* host_setting(const char* name) {
    return std::getenv(name);
}

bool host_text_from_utf16() {
    return false;
}

void write_standard_error(std::string_view bytes) {
    [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, bytes.data(), bytes.size());
}

} // namespace dos::host
