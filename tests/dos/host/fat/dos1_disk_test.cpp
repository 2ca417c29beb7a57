// DOS 1.x floppies without a BPB: each layout found from the FAT's media
// byte and the image's size whatever the first sector holds, and the images
// that only look like one.
#include "dos/host/fat/partition_table.h"
#include "tests/dos/host/fat/sparse_image.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace fat_test;

struct Layout {
    uint8_t media;
    uint32_t kib;
    uint32_t sectors_per_cluster;
    uint32_t root_entries;
    uint32_t fat_sectors;
    uint32_t clusters;
};

constexpr Layout layouts[] = {
    {0xFE, 160, 1, 64, 1, 313},    {0xFC, 180, 1, 64, 2, 351},  {0xFF, 320, 2, 112, 1, 315},
    {0xFD, 360, 2, 112, 2, 354},   {0xF9, 720, 2, 112, 3, 713}, {0xF9, 1200, 1, 224, 7, 2371},
    {0xF0, 1440, 1, 224, 9, 2847},
};

// An image of the layout's size whose two FATs open with media FFh FFh.
SparseImage dos1_image(uint8_t media, uint64_t bytes, uint32_t fat_sectors) {
    SparseImage image(bytes);
    for (const uint64_t fat : {uint64_t{1}, uint64_t{1} + fat_sectors}) {
        image.put8(fat * 512, media);
        image.put_le16(fat * 512 + 1, 0xFFFF);
    }
    return image;
}

TEST(Dos1Disk, EachLayoutIsFoundWhateverTheFirstSectorHolds) {
    const std::string first_sectors[] = {
        std::string(512, '\0'),
        std::string("\xEB\xFE\x90") + std::string(509, '\xF6'), // a jump, then fill bytes
        std::string(510, '\0') + "\x55\xAA",
    };
    for (const Layout& l : layouts) {
        for (const std::string& first : first_sectors) {
            SparseImage image = dos1_image(l.media, uint64_t{l.kib} * 1024, l.fat_sectors);
            image.put(0, first.data(), first.size());
            const VolumeLookup found = look_for_fat_volume(image);
            ASSERT_TRUE(found.volume) << l.kib;
            const FatVolume& v = *found.volume;
            EXPECT_EQ(v.type, FatType::fat12);
            EXPECT_EQ(v.sectors_per_cluster, l.sectors_per_cluster) << l.kib;
            EXPECT_EQ(v.fat_offset, 512u) << l.kib;
            EXPECT_EQ(v.fat_bytes, l.fat_sectors * 512u) << l.kib;
            EXPECT_EQ(v.root_offset, (1 + 2 * l.fat_sectors) * 512u) << l.kib;
            EXPECT_EQ(v.root_entries, l.root_entries) << l.kib;
            EXPECT_EQ(v.data_offset, v.root_offset + l.root_entries * 32u) << l.kib;
            EXPECT_EQ(v.clusters, l.clusters) << l.kib;
        }
    }
}

TEST(Dos1Disk, ImagesThatOnlyLookLikeOneAreNoVolume) {
    const struct {
        const char* what;
        uint8_t media;
        uint64_t bytes;
        uint16_t after_media;
    } cases[] = {
        {"a sector more", 0xFD, 360 * 1024 + 512, 0xFFFF},
        {"a sector less", 0xFD, 360 * 1024 - 512, 0xFFFF},
        {"a media byte of another size", 0xFE, 360 * 1024, 0xFFFF},
        {"a media byte of no layout", 0xF8, 360 * 1024, 0xFFFF},
        {"FFh 00h after the media byte", 0xFD, 360 * 1024, 0x00FF},
    };
    for (const auto& c : cases) {
        SparseImage image(c.bytes);
        image.put8(512, c.media);
        image.put_le16(513, c.after_media);
        const VolumeLookup found = look_for_fat_volume(image);
        EXPECT_FALSE(found.volume) << c.what;
        EXPECT_EQ(found.fault, ImageFault::not_fat) << c.what;
    }
}

TEST(Dos1Disk, ABpbThatPassesItsChecksComesFirst) {
    // A 1440 KiB image with a FAT of media F0h, and a BPB of 2 sectors a
    // cluster: the BPB's geometry counts.
    SparseImage image = dos1_image(0xF0, floppy.bytes(), floppy.fat_sectors);
    Geometry g = floppy;
    g.sectors_per_cluster = 2;
    write_boot_sector(image, 0, g);
    const VolumeLookup found = look_for_fat_volume(image);
    ASSERT_TRUE(found.volume);
    EXPECT_EQ(found.volume->sectors_per_cluster, 2u);
}

} // namespace
