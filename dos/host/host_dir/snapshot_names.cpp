/*
 * Describes the snapshot's names to the short-name generator in place, by chunk starts and a
 * stride, so the list is good only while the snapshot and both vectors stay unchanged.
 */
#include "dos/host/host_dir/snapshot_names.h"

#include <cstddef>

namespace dos::host {

ShortNameList snapshot_names(DirectorySnapshot& snapshot, std::vector<NameStart>& starts,
                             std::vector<uint8_t*>& blocks) {
    blocks.resize(snapshot.chunk_count());
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        blocks[k] = snapshot.chunk_start(k)->name;
    }
    static_assert(offsetof(SnapshotEntry, name) == 0);
    return ShortNameList{snapshot.size(), starts.data(), blocks.data(),
                         DirectorySnapshot::chunk_shift, sizeof(SnapshotEntry)};
}

} // namespace dos::host
