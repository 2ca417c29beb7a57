/*
 * Works out where the regions of a FAT volume lie and follows cluster chains through its first
 * FAT. check_boot_sector derives the layout from the BIOS parameter block and hands it out only
 * when all checks pass. fat_entry and next_cluster then rely on those offsets and the cluster
 * count, so they need a FatVolume that has been filled in this way.
 */
#include "dos/host/fat/fat_volume.h"

#include "dos/host/drives/byte_order.h"

namespace dos::host {

namespace {

constexpr uint32_t fat12_limit = 4085;  // fewer clusters than this: FAT12
constexpr uint32_t fat16_limit = 65525; // fewer than this: FAT16, else FAT32

constexpr uint32_t entry_size = 32;

bool power_of_two(uint32_t v) {
    // Clearing the lowest set bit of a power of two leaves nothing: 8 & 7 is 0, but 6 & 5 is 4.
    return v != 0 && (v & (v - 1)) == 0;
}

// The bytes a FAT needs for clusters 0 to clusters + 1.
uint64_t fat_bytes_needed(FatType type, uint32_t clusters) {
    const uint64_t entries = static_cast<uint64_t>(clusters) + 2;
    switch (type) {
    case FatType::fat12:
        // An entry takes one and a half bytes, rounded up: 5 entries need 8 bytes.
        return (entries * 3 + 1) / 2;
    case FatType::fat16:
        return entries * 2;
    case FatType::fat32:
        return entries * 4;
    }
    return 0;
}

uint32_t bad_cluster_mark(FatType type) {
    switch (type) {
    case FatType::fat12:
        return 0xFF7;
    case FatType::fat16:
        return 0xFFF7;
    case FatType::fat32:
        return 0x0FFFFFF7;
    }
    return 0;
}

} // namespace

bool media_descriptor(uint8_t media) {
    return media == 0xF0 || media >= 0xF8;
}

// The boot sector's signature (55AA) and its opening jump are not looked
// at: DOS 3.3 and later took a BPB without the signature, and the values
// themselves are checked as the Linux kernel checks them.
BootCheck check_boot_sector(const uint8_t* s, uint64_t start, uint64_t end, FatVolume& out) {
    const uint32_t bytes_per_sector = get_le16(s + 11);
    const uint32_t sectors_per_cluster = s[13];
    const uint32_t reserved = get_le16(s + 14);
    const uint32_t fats = s[16];
    const uint32_t root_entries = get_le16(s + 17);
    // The 16-bit sector count holds 0 when the number is in the 32-bit field; the FAT size below
    // works the same way.
    const uint64_t total = get_le16(s + 19) != 0 ? get_le16(s + 19) : get_le32(s + 32);
    const uint64_t fat_sectors = get_le16(s + 22) != 0 ? get_le16(s + 22) : get_le32(s + 36);
    // The sector size is tested first, so the remainder at the end of this condition never divides
    // by zero. Likewise the cluster size is known to be nonzero before the division further down.
    if ((bytes_per_sector != 512 && bytes_per_sector != 1024 && bytes_per_sector != 2048 &&
         bytes_per_sector != 4096) ||
        !power_of_two(sectors_per_cluster) || reserved == 0 || fats == 0 || fat_sectors == 0 ||
        !media_descriptor(s[21]) || root_entries * entry_size % bytes_per_sector != 0) {
        return BootCheck::not_fat;
    }
    const uint64_t root_sectors = root_entries * entry_size / bytes_per_sector;
    // For example, 1 reserved sector, 2 FATs of 9 sectors and 224 root entries (14 sectors) put 33
    // sectors before the data. With 2880 sectors in all and 1 per cluster that leaves 2847
    // clusters, hence FAT12.
    const uint64_t before_data = reserved + fats * fat_sectors + root_sectors;
    const uint64_t clusters =
        total <= before_data ? 0 : (total - before_data) / sectors_per_cluster;
    // The highest cluster is clusters + 1, so this limit keeps it at 0FFFFFF6h, just below the
    // FAT32 bad-cluster mark.
    if (clusters == 0 || clusters > 0x0FFFFFF5) {
        return BootCheck::not_fat; // no data region, or one too large for any FAT
    }

    FatVolume v{};
    v.clusters = static_cast<uint32_t>(clusters);
    v.type = clusters < fat12_limit   ? FatType::fat12
             : clusters < fat16_limit ? FatType::fat16
                                      : FatType::fat32;
    v.bytes_per_sector = bytes_per_sector;
    v.sectors_per_cluster = sectors_per_cluster;
    v.fat_offset = start + static_cast<uint64_t>(reserved) * bytes_per_sector;
    v.fat_bytes = fat_sectors * bytes_per_sector;
    v.root_offset = v.fat_offset + fats * v.fat_bytes;
    v.root_entries = root_entries;
    v.data_offset = start + before_data * bytes_per_sector;
    // The FAT must have an entry for each cluster: 2847 clusters in FAT12 need 4274 bytes, which 9
    // sectors of 512 (4608) hold.
    if (v.fat_bytes < fat_bytes_needed(v.type, v.clusters)) {
        return BootCheck::not_fat;
    }
    // The root directory of FAT32 is an ordinary cluster chain, so it has no fixed entry count,
    // but its first cluster must lie in the volume.
    if (v.type == FatType::fat32) {
        v.root_entries = 0;
        v.root_cluster = get_le32(s + 44);
        if (v.root_cluster < 2 || v.root_cluster > v.clusters + 1) {
            return BootCheck::not_fat;
        }
    }
    // Comes last, so past_end means that the values agree with each other and just the room is
    // lacking. start > end is tested first because the unsigned difference would wrap.
    if (start > end || total > (end - start) / bytes_per_sector) {
        return BootCheck::past_end;
    }
    out = v;
    return BootCheck::fat;
}

std::optional<uint32_t> fat_entry(const FatVolume& v, ImageReader& image, uint32_t cluster) {
    uint64_t at = 0;
    std::size_t width = 0;
    switch (v.type) {
    case FatType::fat12:
        // Two entries share three bytes: cluster 4 starts at byte 6 and cluster 5 at byte 7. Both
        // read 16 bits; the even one keeps the low 12 bits, the odd one the high 12.
        at = cluster + cluster / 2;
        width = 2;
        break;
    case FatType::fat16:
        at = static_cast<uint64_t>(cluster) * 2;
        width = 2;
        break;
    case FatType::fat32:
        at = static_cast<uint64_t>(cluster) * 4;
        width = 4;
        break;
    }
    uint8_t bytes[4] = {};
    if (at + width > v.fat_bytes || !image.read(v.fat_offset + at, bytes, width)) {
        return std::nullopt;
    }
    switch (v.type) {
    case FatType::fat12:
        return cluster % 2 == 0 ? get_le16(bytes) & 0x0FFFu
                                : static_cast<uint32_t>(get_le16(bytes) >> 4);
    case FatType::fat16:
        return get_le16(bytes);
    case FatType::fat32:
        // The top four bits of a FAT32 entry are not part of the cluster number.
        return get_le32(bytes) & 0x0FFFFFFFu;
    }
    return std::nullopt;
}

std::optional<uint32_t> next_cluster(const FatVolume& v, ImageReader& image, uint32_t cluster) {
    const std::optional<uint32_t> next = fat_entry(v, image, cluster);
    // With 2847 clusters, links from 2 to 2848 pass. A failed read gives the same result as the
    // end of the chain, and a loop is not noticed here, so a caller that walks the chain has to
    // limit it.
    if (!next || *next < 2 || *next > v.clusters + 1 || *next >= bad_cluster_mark(v.type)) {
        return std::nullopt;
    }
    return next;
}

} // namespace dos::host
