// The process's name, its settings and its standard error as the host
// needs them; each platform's folder gives them.
#pragma once

#include <string_view>

namespace dos::host {

// The name the program was started by, without its folder (and, on
// Windows, without ".exe"): "drivelist".
const char* program_short_name();

// The value of the environment variable name in UTF-8 (on POSIX its bytes
// as they are), or nullptr when it is not set. Valid to the end of the
// process.
const char* host_setting(const char* name);

// Whether the host's own text (a setting, a path, a name) comes as UTF-16,
// made UTF-8 for the host (Windows), where a byte that was no text has
// become U+FFFD; on POSIX it is the bytes as they are.
bool host_text_from_utf16();

// bytes to standard error in one write, as they are; a failure is not
// reported, there being nowhere left to report it.
void write_standard_error(std::string_view bytes);

} // namespace dos::host
