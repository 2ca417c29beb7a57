// Finding the current directory of a host directory drive on Windows, by
// the same rules as on every host: each component of the DOS path by its
// host name, else by the 8+3 short name the drive's listing gives it (the
// component upper-cased in the code page first), else by its host name in
// another case of its ASCII letters. A junction or symbolic link is
// followed only where it leads to the root or below it.
#pragma once

#include "dos/host/codepage/codepage_tables.h"
#include "dos/host/drives/dos_path.h"

#include <string>

namespace dos::host {

// The path (UTF-8) of the directory that path names below the directory
// root; "" with the reason when there is none.
std::string find_host_directory(const std::string& root, const DosPath& path,
                                const CodePageTable& page, std::string& reason);

} // namespace dos::host
