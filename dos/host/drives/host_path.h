// Finding the current directory of a host directory drive: each component
// of the DOS path matched as DOS would see it, by its host name, else by the
// 8+3 short name that the drive's listing gives it (the component upper-cased
// in the code page first), else by its host name ignoring the case of ASCII
// letters.
#pragma once

#include "dos/host/codepage/codepage_tables.h"
#include "dos/host/drives/dos_path.h"

#include <string>
#include <string_view>
#include <vector>

namespace dos::host {

// A new descriptor of the directory that path names below the open
// directory root_fd, short names being those of the code page; -1, with the
// reason, when there is none.
int open_host_directory(int root_fd, const DosPath& path, const CodePageTable& page,
                        std::string& reason);

// The short names the listing gives the host names of one directory (its
// files and directories in directory order) in the code page: "NAME.EXT",
// "" for a name with none.
std::vector<std::string> listing_short_names(const std::vector<std::string>& host_names,
                                             const CodePageTable& page);

// A typed path component (UTF-8) as a short name of the code page holds
// it: upper-cased code-page bytes; "" when it holds a character the code
// page does not, which no short name can be.
std::string typed_short_name(std::string_view component, const CodePageTable& page);

} // namespace dos::host
