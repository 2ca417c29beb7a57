// Paths between the two sides of a run under wine: the Windows programs
// (these tests among them) see the Linux file system as drive Z:, the Linux
// tools they start see it as it is.
#pragma once

#include <string>

namespace e2e {

// "/tmp/a" as "Z:\tmp\a"; a path that is not absolute on Linux unchanged.
std::string windows_path(const std::string& path);

// "Z:\tmp\a/b" as "/tmp/a/b": a word that starts with a Z: path, its
// separators made slashes; any other word unchanged.
std::string linux_word(const std::string& word);

// The path of a Windows program: path itself, or path with ".exe" when only
// that exists; empty when neither names a Windows program.
std::string windows_program(const std::string& path);

} // namespace e2e
