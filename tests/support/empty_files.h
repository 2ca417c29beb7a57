// Many empty files at once, for the tests of large directories and
// archives. Under wine each file a Windows program creates costs a look
// through its whole directory (wine matches names without case), so tens of
// thousands of them are made by the Linux side there.
#pragma once

#include <string>
#include <vector>

namespace e2e {

// Creates each of names, empty, in the existing directory dir; a test
// failure if it cannot.
void write_empty_files(const std::string& dir, const std::vector<std::string>& names);

} // namespace e2e
