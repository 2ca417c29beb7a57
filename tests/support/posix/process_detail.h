// What the two halves of Process share.
#pragma once

#include "tests/support/run_process.h"

#include <string>
#include <vector>

namespace e2e::detail {

long long now_ms();

// In the child: the directory and environment of options, then path run
// after the wrapper's words (through a cross build's emulator).
[[noreturn]] void exec_child(const std::string& path, const std::vector<std::string>& args,
                             const ProcessOptions& options);

// Appends one read of fd, of at most max bytes, to into; false at its end
// or on an error.
bool take(int fd, std::string& into, std::size_t max = 65536);

} // namespace e2e::detail
