// Symbolic links for the tests of host directories. Windows programs cannot
// make one under wine (mingw's std::filesystem::create_symlink is not
// there), but the Linux side can, and wine shows it to the program as a
// reparse point.
#pragma once

#include <string>

namespace e2e {

// Makes link a symbolic link to target (a relative target is taken from
// link's folder, as ln -s takes it); a test failure if it cannot.
void make_symlink(const std::string& target, const std::string& link);

} // namespace e2e
