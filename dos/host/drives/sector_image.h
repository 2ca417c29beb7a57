// A floppy image recorded sector by sector (ImageDisk, Teledisk) made into
// the raw image a FAT volume is read from: each track's sectors put in the
// order of their numbers, the tracks by cylinder, then head. The raw image
// is held in memory: a floppy is small.
#pragma once

#include "dos/host/drives/image_reader.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace dos::host {

// One sector as the image records it.
struct RecordedSector {
    uint8_t cylinder = 0;
    uint8_t head = 0;
    uint8_t number = 0;
    uint32_t size = 0;          // bytes, 128 << size code
    std::vector<uint8_t> bytes; // empty when the image holds no data for it
};

// The largest raw image laid out: more than any floppy's.
inline constexpr uint64_t largest_sector_image = uint64_t{64} << 20;

// The whole of a recorded image's file into bytes; false when it cannot be
// read or is larger than twice largest_sector_image.
bool read_recorded_file(ImageReader& file, std::vector<uint8_t>& bytes);

// The raw image of the sectors, whose geometry is the first track's (its
// sector size and its numbers from the lowest to the highest); sectors of
// another size or outside those numbers are left out, and a sector of a
// later track with no data reads as zeros. Nullptr, with the refusal, when
// there are no sectors, the first track (cylinder 0, head 0) has a hole or
// the image would pass largest_sector_image.
std::unique_ptr<ImageReader> lay_out_sectors(const std::vector<RecordedSector>& sectors,
                                             const char*& refusal);

} // namespace dos::host
