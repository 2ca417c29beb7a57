// Finding a current directory's component among the entries of a host
// directory where no entry has its exact host name: by the 8+3 short name
// that the directory's listing gives an entry (the component upper-cased in
// the code page first), else by host name in another case of its ASCII
// letters. The directory is read once, as a listing reads it and with no
// more memory: the entries' basis names in a snapshot, given their short
// names by the same generator, and only the host names of the directories
// whose short name can be the one looked for. The read stops at the first
// entry found where no later one can come first: a valid 8+3 name that is
// the component, or, when the component can be no short name, the first
// host name that is the component in another case.
#pragma once

#include "dos/host/codepage/codepage_tables.h"
#include "dos/host/drives/dos_path.h"

#include <string>

namespace dos::host {

struct NameMatch {
    PathLookup kind = PathLookup::none; // a directory, a file, or none found
    std::string host_name;              // of a directory found
};

NameMatch search_entries(int dir_fd, const std::string& component, const CodePageTable& page);

} // namespace dos::host
