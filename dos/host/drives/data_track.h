// Where a disc image's descriptor (CloneCD, Alcohol, Nero) puts the first
// data track in its data file: what the CD track reader needs to read the
// track's 2048-byte sectors.
#pragma once

#include <cstdint>

namespace dos::host {

struct DataTrackPlace {
    uint64_t start = 0;        // byte of the data file where the track's first sector begins
    uint64_t end = UINT64_MAX; // where the next track begins, or the file ends
    uint32_t stride = 2048;    // bytes a sector takes in the file
    uint32_t data_at = 0;      // where a sector's 2048 data bytes begin in it
};

} // namespace dos::host
