// The MBR partition table: the four primary entries of sector 0, and the
// chain of extended boot records that holds the logical drives.
#pragma once

#include "dos/host/drives/image_reader.h"
#include "dos/host/fat/image_fault.h"

#include <array>
#include <cstdint>
#include <vector>

namespace dos::host {

struct MbrEntry {
    uint8_t type;
    uint64_t first; // sector
    uint64_t count; // sectors
};

// The four entries of the table in a boot record (512 bytes).
std::array<MbrEntry, 4> mbr_entries(const uint8_t* sector);

bool fat_partition_type(uint8_t type);
bool extended_partition_type(uint8_t type);
inline constexpr uint8_t protective_gpt_type = 0xEE;

// The byte range of an entry whose first sector is first (absolute).
PartitionSpan span_of(uint64_t first, uint64_t count);

// The logical drives of FAT types in the extended partition that starts at
// sector extended_first, in chain order, into out. The whole chain is
// walked first: one that loops, leaves the image, meets a sector without
// the boot signature or runs on past 256 records gives its fault and no
// drive.
ImageFault logical_fat_partitions(ImageReader& image, uint64_t extended_first,
                                  std::vector<PartitionSpan>& out);

} // namespace dos::host
