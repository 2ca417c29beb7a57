// Finding the FAT volume of a disk image: the whole image (by its BPB, or
// as a DOS 1.x floppy), or a partition of its partition table. An MBR table is searched in its
// primary partitions first, then in the logical drives of its extended partitions in chain order; a
// protective MBR leads to the GPT, whose entries are searched in order. When no volume is found,
// the fault says why.
#pragma once

#include "dos/host/drives/image_reader.h"
#include "dos/host/fat/fat_volume.h"
#include "dos/host/fat/image_fault.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace dos::host {

struct VolumeLookup {
    std::optional<FatVolume> volume;
    ImageFault fault = ImageFault::none; // why there is no volume
};

// The whole lookup: the image as a bare volume, else through its partition
// table.
VolumeLookup look_for_fat_volume(ImageReader& image);

// True when a boot record (512 bytes) ends in the boot signature 55h AAh,
// as every MBR does.
bool bears_boot_signature(const uint8_t* sector);
// The volume that the partition table in sector 0 (512 bytes, bearing the
// boot signature) leads to.
VolumeLookup look_in_partition_table(ImageReader& image, const uint8_t* sector);

// The first span, in order, whose boot sector is a FAT volume that fits it
// and the image; the fault otherwise.
VolumeLookup first_fat_volume(ImageReader& image, const std::vector<PartitionSpan>& spans);

} // namespace dos::host
