// Finding the current directory of a host directory drive: each component
// of the DOS path matched as DOS would see it, by its host name, else by the
// 8+3 short name that the drive's listing gives it (the component upper-cased
// in the code page first), else by its host name ignoring the case of ASCII
// letters.
#pragma once

#include "dos/host/codepage/codepage_tables.h"
#include "dos/host/drives/dos_path.h"

#include <string>

namespace dos::host {

// A new descriptor of the directory that path names below the open
// directory root_fd, short names being those of the code page; -1, with the
// reason, when there is none.
int open_host_directory(int root_fd, const DosPath& path, const CodePageTable& page,
                        std::string& reason);

} // namespace dos::host
