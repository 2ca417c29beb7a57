// Finding the current directory of a host directory drive: each component
// of the DOS path matched as DOS would see it, by its host name, else by the
// 8+3 short name that the drive's listing gives it, else by its host name
// ignoring the case of ASCII letters.
#pragma once

#include "dos/host/drives/dos_path.h"

#include <string>
#include <string_view>
#include <vector>

namespace dos::host {

// A new descriptor of the directory that path names below the open
// directory root_fd; -1, with the reason, when there is none.
int open_host_directory(int root_fd, const DosPath& path, std::string& reason);

// The short names the listing gives the host names of one directory (its
// files and directories in directory order): "NAME.EXT", "" for a name
// with none.
std::vector<std::string> listing_short_names(const std::vector<std::string>& host_names);

} // namespace dos::host
