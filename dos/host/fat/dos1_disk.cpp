/*
 * Recognises a floppy without a BPB by its media byte and exact image size, looked up in a table
 * of layouts. The match is turned into a synthetic boot sector and put through check_boot_sector,
 * so the volume's offsets and counts come from the same code as for a disk with a BPB.
 */
#include "dos/host/fat/dos1_disk.h"

#include "dos/host/drives/byte_order.h"

#include <array>

namespace dos::host {

namespace {

struct Dos1Layout {
    uint8_t media;
    uint32_t kib;
    uint8_t sectors_per_cluster;
    uint16_t root_entries;
    uint16_t fat_sectors;
};

// One reserved sector and two FATs on every one of them.
constexpr std::array<Dos1Layout, 7> layouts = {{
    {0xFE, 160, 1, 64, 1},
    {0xFC, 180, 1, 64, 2},
    {0xFF, 320, 2, 112, 1},
    {0xFD, 360, 2, 112, 2},
    {0xF9, 720, 2, 112, 3},
    {0xF9, 1200, 1, 224, 7},
    {0xF0, 1440, 1, 224, 9},
}};

// The boot sector DOS would have written for the layout.
std::array<uint8_t, boot_sector_size> boot_sector_of(const Dos1Layout& l) {
    std::array<uint8_t, boot_sector_size> s{};
    put_le16(s.data() + 11, boot_sector_size);
    s[13] = l.sectors_per_cluster;
    put_le16(s.data() + 14, 1);
    s[16] = 2;
    put_le16(s.data() + 17, l.root_entries);
    // Two 512-byte sectors a KiB: 160 KiB gives 320, and the largest, 1440 KiB, gives 2880, well
    // within 16 bits.
    put_le16(s.data() + 19, static_cast<uint16_t>(l.kib * 2));
    s[21] = l.media;
    put_le16(s.data() + 22, l.fat_sectors);
    return s;
}

} // namespace

std::optional<FatVolume> dos1_volume(ImageReader& image) {
    std::array<uint8_t, 3> fat_head{};
    // The one reserved sector puts the first FAT at byte 512.
    if (!image.read(boot_sector_size, fat_head.data(), fat_head.size()) || fat_head[1] != 0xFF ||
        fat_head[2] != 0xFF) {
        return std::nullopt;
    }
    for (const Dos1Layout& l : layouts) {
        // The media byte alone is not enough: F9h stands for both the 720 and the 1200 KiB layout.
        if (l.media == fat_head[0] && image.size() == uint64_t{l.kib} * 1024) {
            FatVolume volume{};
            const std::array<uint8_t, boot_sector_size> sector = boot_sector_of(l);
            if (check_boot_sector(sector.data(), 0, image.size(), volume) == BootCheck::fat) {
                return volume;
            }
        }
    }
    return std::nullopt;
}

} // namespace dos::host
