// The host's own word to the user, outside the program's output: one line
// on standard error in the usual "PROGRAM: ..." form.
#pragma once

#include <string>

namespace dos::host {

// Writes "PROGRAM: line" and a line end to standard error.
void report_to_stderr(const std::string& line);

} // namespace dos::host
