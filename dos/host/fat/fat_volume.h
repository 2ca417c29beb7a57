// A FAT12, FAT16 or FAT32 volume in a disk image: where its regions lie, from
// the boot sector's BIOS parameter block, every value checked against the
// others and against the image.
#pragma once

#include "dos/host/drives/image_reader.h"

#include <cstdint>
#include <optional>

namespace dos::host {

enum class FatType : uint8_t { fat12, fat16, fat32 };

struct FatVolume {
    FatType type;
    uint32_t bytes_per_sector;
    uint32_t sectors_per_cluster;
    uint64_t fat_offset;   // byte offset of the first FAT in the image
    uint64_t fat_bytes;    // the size of one FAT
    uint64_t root_offset;  // FAT12/16: the fixed root directory
    uint32_t root_entries; // FAT12/16: its number of entries
    uint64_t data_offset;  // the first byte of cluster 2
    uint32_t clusters;     // valid clusters are 2 to clusters + 1
    uint32_t root_cluster; // FAT32: the first cluster of the root directory

    uint64_t cluster_bytes() const {
        return static_cast<uint64_t>(bytes_per_sector) * sectors_per_cluster;
    }
};

inline constexpr std::size_t boot_sector_size = 512;

enum class BootCheck : uint8_t {
    fat,      // a FAT volume that fits where it stands
    not_fat,  // no FAT boot sector, or values that do not agree
    past_end, // a FAT boot sector whose volume runs past the end it is given
};

// F0h or F8h-FFh: the media descriptors of a BPB and of a FAT's first entry.
bool media_descriptor(uint8_t media);

// Checks the boot sector (512 bytes) found at byte start of an image, for a
// volume that must end by byte end; the volume into out when it passes.
BootCheck check_boot_sector(const uint8_t* sector, uint64_t start, uint64_t end, FatVolume& out);

// The image's volume: the whole image, or else the first FAT partition that
// its partition table (MBR, with logical drives, or GPT) gives; see
// partition_table.h for why there is none.
std::optional<FatVolume> find_fat_volume(ImageReader& image);

// The FAT's entry for cluster (from the first FAT), or none when it lies
// outside the FAT or cannot be read.
std::optional<uint32_t> fat_entry(const FatVolume& volume, ImageReader& image, uint32_t cluster);

// The cluster after cluster in its chain, or none at the end of the chain,
// at a free or bad entry, or where the entry leaves the volume.
std::optional<uint32_t> next_cluster(const FatVolume& volume, ImageReader& image, uint32_t cluster);

} // namespace dos::host
