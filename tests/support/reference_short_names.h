// The short-name rule written for clarity, with no tuning: the names a
// directory's host names get, to check the generator against name by name.
#pragma once

#include "dos/host/codepage/codepage_tables.h"

#include <string>
#include <vector>

namespace reference {

// Each host name's short name as "NAME.EXT" (no dot without an extension),
// or "" for a hidden name, in the order of host_names. The names are made
// from the host names' upper-cased code-page form.
std::vector<std::string> short_names(const std::vector<std::string>& host_names,
                                     const dos::host::CodePageTable& page);

} // namespace reference
