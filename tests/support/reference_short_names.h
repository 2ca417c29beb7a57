// The short-name rule written for clarity, with no tuning: the names a
// directory's host names get, to check the generator against name by name.
#pragma once

#include <string>
#include <vector>

namespace reference {

// Each host name's short name as "NAME.EXT" (no dot without an extension),
// or "" for a hidden name, in the order of host_names.
std::vector<std::string> short_names(const std::vector<std::string>& host_names);

} // namespace reference
