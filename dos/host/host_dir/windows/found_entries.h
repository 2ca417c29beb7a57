// A Windows directory read as a listing sees it: its entries in the order
// the file system gives them (FindFirstFileExW), each file and directory
// with its basis name from its long name (UTF-16 made UTF-8, then the same
// rule and code page as on every platform: the file system's own 8.3
// names are never used) and its attribute, hidden and system from its
// attributes; names that are hidden by their form and entries that are
// neither are left out.
#pragma once

#include "dos/host/codepage/codepage_tables.h"
#include "dos/host/drives/directory_snapshot.h"
#include "dos/host/short_names/short_names.h"

#include <string>
#include <vector>

namespace dos::host {

// What one read gives besides the snapshot.
struct FoundNames {
    std::vector<std::string> kept;   // the host name of each snapshot entry
    std::vector<std::string> hidden; // the names hidden by their form
};

// Every entry of the directory at path (UTF-8) into snapshot, one start
// each into starts; false, with the Windows error code, when it cannot be
// read.
bool read_found_entries(const std::string& path, const CodePageTable& page,
                        DirectorySnapshot& snapshot, std::vector<NameStart>& starts,
                        FoundNames* names, unsigned long& error);

} // namespace dos::host
