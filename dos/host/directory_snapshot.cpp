#include "dos/host/directory_snapshot.h"

namespace dos::host {

void DirectorySnapshot::add_chunk() {
    // Left uninitialised: the pages of a chunk are touched only as entries
    // are filled in.
    chunks_.push_back(std::make_unique_for_overwrite<SnapshotEntry[]>(chunk_entries));
}

void DirectorySnapshot::shrink(std::size_t count) {
    size_ = count;
    chunks_.resize((count + chunk_entries - 1) / chunk_entries);
}

void DirectorySnapshot::clear() {
    chunks_.clear();
    chunks_.shrink_to_fit();
    size_ = 0;
}

} // namespace dos::host
