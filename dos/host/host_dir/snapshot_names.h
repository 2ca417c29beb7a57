// A host directory's snapshot as the short-name generator takes it: the
// entries' basis names, read in directory order on any platform, named
// in place.
#pragma once

#include "dos/host/drives/directory_snapshot.h"
#include "dos/host/short_names/short_names.h"

#include <cstdint>
#include <vector>

namespace dos::host {

// The snapshot's name bytes as the short-name generator's list; blocks
// holds the list's block starts.
ShortNameList snapshot_names(DirectorySnapshot& snapshot, std::vector<NameStart>& starts,
                             std::vector<uint8_t*>& blocks);

} // namespace dos::host
