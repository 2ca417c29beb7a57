// FAT volumes read from images held in memory: the boot sector checks, the
// MBR partition, FAT entries and chains, and the root directory's entries.
#include "dos/fcb.h"
#include "dos/host/drives/byte_order.h"
#include "dos/host/drives/directory_snapshot.h"
#include "dos/host/fat/fat_directory.h"
#include "dos/host/fat/fat_volume.h"
#include "tests/dos/host/fat/sparse_image.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace dos::host;
using namespace fat_test;

std::optional<FatVolume> volume_of(SparseImage& image) {
    return find_fat_volume(image);
}

// The expected offsets follow from the layout: 1 reserved sector and two FATs of 9 put the root at
// sector 19, its 224 entries of 32 bytes take 14 sectors, and the data starts at 33. Of 2880
// sectors that leaves 2847 clusters of one sector each.
TEST(FatVolume, RegionsOfAFloppy) {
    SparseImage image(floppy.bytes());
    write_boot_sector(image, 0, floppy);
    const auto v = volume_of(image);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->type, FatType::fat12);
    EXPECT_EQ(v->clusters, 2847u);
    EXPECT_EQ(v->fat_offset, 512u);
    EXPECT_EQ(v->fat_bytes, 9u * 512);
    EXPECT_EQ(v->root_offset, 19u * 512);
    EXPECT_EQ(v->root_entries, 224u);
    EXPECT_EQ(v->data_offset, 33u * 512);
    EXPECT_EQ(v->cluster_bytes(), 512u);
}

// The counts stand on both sides of each limit: 4084 is the last FAT12 count and 4085 the first
// FAT16 one, 65524 the last FAT16 count and 65525 the first FAT32 one.
TEST(FatVolume, TheClusterCountAloneDecidesTheType) {
    const struct {
        uint32_t clusters;
        FatType type;
    } cases[] = {{1, FatType::fat12},     {4084, FatType::fat12},  {4085, FatType::fat16},
                 {65524, FatType::fat16}, {65525, FatType::fat32}, {70000, FatType::fat32}};
    for (const auto& c : cases) {
        const Geometry g = with_clusters(c.clusters);
        SparseImage image(g.bytes());
        write_boot_sector(image, 0, g);
        const auto v = volume_of(image);
        ASSERT_TRUE(v) << c.clusters;
        EXPECT_EQ(v->clusters, c.clusters);
        EXPECT_EQ(v->type, c.type) << c.clusters;
    }
}

TEST(FatVolume, BootSectorsThatFailACheckGiveNoVolume) {
    // Each case changes one thing in a floppy that is otherwise accepted, so a failure points to
    // one check. For example, 225 root entries take 7200 bytes, which is not a multiple of 512; 33
    // sectors in all are used up before the data starts; and a FAT of one sector holds only 341
    // entries of 12 bits, for more than 2800 clusters.
    const struct {
        const char* what;
        std::function<void(Geometry&)> change_geometry;
        std::function<void(SparseImage&)> change_image;
        int64_t image_size_change;
    } cases[] = {
        {"media byte F7h", [](Geometry& g) { g.media = 0xF7; }, nullptr, 0},
        {"media byte 00h", [](Geometry& g) { g.media = 0x00; }, nullptr, 0},
        {"root entries not filling whole sectors", [](Geometry& g) { g.root_entries = 225; },
         nullptr, 0},
        {"256 bytes per sector", [](Geometry& g) { g.bytes_per_sector = 256; }, nullptr, 0},
        {"8192 bytes per sector", [](Geometry& g) { g.bytes_per_sector = 8192; }, nullptr, 0},
        {"0 sectors per cluster", [](Geometry& g) { g.sectors_per_cluster = 0; }, nullptr, 0},
        {"3 sectors per cluster", [](Geometry& g) { g.sectors_per_cluster = 3; }, nullptr, 0},
        {"no reserved sector", [](Geometry& g) { g.reserved = 0; }, nullptr, 0},
        {"no FAT", [](Geometry& g) { g.fats = 0; }, nullptr, 0},
        {"FAT size 0", [](Geometry& g) { g.fat_sectors = 0; }, nullptr, 0},
        {"no data region", [](Geometry& g) { g.total = 33; }, nullptr, 0},
        {"FAT too small for the clusters", [](Geometry& g) { g.fat_sectors = 1; }, nullptr, 0},
        {"image one byte short", nullptr, nullptr, -1},
        {"image half its size", nullptr, nullptr, -static_cast<int64_t>(floppy.bytes() / 2)},
    };
    for (const auto& c : cases) {
        Geometry g = floppy;
        // An empty function means that the case leaves the geometry as it is.
        if (c.change_geometry) {
            c.change_geometry(g);
        }
        // The size comes from the unchanged floppy, not from g, so a changed geometry does not
        // alter the image's length as well. The sum is done in signed numbers because the change
        // can be negative.
        SparseImage image(
            static_cast<uint64_t>(static_cast<int64_t>(floppy.bytes()) + c.image_size_change));
        write_boot_sector(image, 0, g);
        if (c.change_image) {
            c.change_image(image);
        }
        EXPECT_FALSE(volume_of(image)) << c.what;
    }
}

TEST(FatVolume, ABootSectorNeedsNeitherItsSignatureNorAJump) {
    for (const Geometry& g : {floppy, with_clusters(5000), with_clusters(70000)}) {
        for (const uint8_t media : {0xF0, 0xF8, 0xFF}) {
            Geometry with_media = g;
            with_media.media = media;
            SparseImage image(g.bytes());
            write_boot_sector(image, 0, with_media);
            // Both writes must follow write_boot_sector, as they blank the jump at the start and
            // the signature at byte 510 of the finished sector.
            image.put(0, "\0\0\0", 3);
            image.put_le16(510, 0);
            const auto v = volume_of(image);
            ASSERT_TRUE(v) << g.total << " " << int{media};
            // These geometries have one sector per cluster, so every sector after the root counts
            // as one cluster.
            EXPECT_EQ(v->clusters, g.total - g.before_data());
        }
    }
}

// Clusters are numbered from 2, so 70000 of them run from 2 to 70001. 0, 1 and 70002 fall just
// outside, and 70001 is the last root cluster accepted.
TEST(FatVolume, AFat32RootClusterOutsideTheVolumeGivesNoVolume) {
    for (uint32_t root : {0u, 1u, 70002u, 0x0FFFFFFFu}) {
        Geometry g = with_clusters(70000);
        g.root_cluster = root;
        SparseImage image(g.bytes());
        write_boot_sector(image, 0, g);
        EXPECT_FALSE(volume_of(image)) << root;
    }
    Geometry g = with_clusters(70000);
    g.root_cluster = 70001;
    SparseImage image(g.bytes());
    write_boot_sector(image, 0, g);
    ASSERT_TRUE(volume_of(image));
    EXPECT_EQ(volume_of(image)->root_cluster, 70001u);
}

TEST(FatVolume, AnMbrDiskUsesItsFirstFatPartition) {
    // Sectors 0 to 4095 hold the MBR and the Linux partition, and the two floppy-sized FAT
    // partitions fill the rest exactly.
    const uint64_t disk = 4096 * 512 + floppy.bytes() * 2;
    SparseImage image(disk);
    write_partition(image, 0, 0x83, 2048, 2048); // Linux, even with a FAT boot sector in it
    write_boot_sector(image, 2048 * 512, floppy);
    write_partition(image, 1, 0x06, 4096, floppy.total);
    write_boot_sector(image, 4096 * 512, floppy);
    // This partition holds a good volume as well, so the offsets below show that the earlier entry
    // in the table wins.
    write_partition(image, 2, 0x0C, 4096 + floppy.total, floppy.total);
    write_boot_sector(image, (4096 + floppy.total) * 512, floppy);
    const auto v = volume_of(image);
    ASSERT_TRUE(v);
    // Offsets count from the start of the image, not of the partition: 4096 sectors, then the one
    // reserved sector before the FAT.
    EXPECT_EQ(v->fat_offset, 4096u * 512 + 512);
    EXPECT_EQ(v->data_offset, 4096u * 512 + 33 * 512);
}

TEST(FatVolume, MbrPartitionsThatFailTheirChecksAreSkipped) {
    const uint64_t disk = 8192 * 512;
    SparseImage image(disk);
    write_partition(image, 0, 0x0E, 100, 2880);  // its boot sector is empty
    // The boot sector at 4096 describes 2880 sectors, but this entry allows only 1000.
    write_partition(image, 1, 0x01, 4096, 1000); // the volume is larger than the partition
    write_boot_sector(image, 4096 * 512, floppy);
    EXPECT_FALSE(volume_of(image));
    // The third entry points to the same boot sector with room enough for it, reaching exactly to
    // the end of the 8192-sector disk. The two entries before it still fail and must not end the
    // search.
    write_partition(image, 2, 0x01, 4096, 4096);
    const auto v = volume_of(image);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->fat_offset, 4096u * 512 + 512);
}

// With 100 bytes there is not even one whole sector to read, which must count as no volume rather
// than as an error.
TEST(FatVolume, AnImageTooShortForABootSectorGivesNoVolume) {
    SparseImage image(100);
    EXPECT_FALSE(volume_of(image));
}

TEST(FatVolume, Fat12EntriesShareBytesAndCrossSectors) {
    TestVolume t(floppy);
    // 340 and 341 share byte 511 of the FAT; 341 crosses into its second
    // sector.
    const std::pair<uint32_t, uint32_t> values[] = {{2, 0xABC},   {3, 0x123},   {340, 0xFFF},
                                                    {341, 0x456}, {342, 0x789}, {343, 0x001}};
    for (const auto& [cluster, value] : values) {
        t.set_fat(cluster, value);
    }
    // The values are read back only after all have been written, so an entry that spilled into its
    // neighbour would show.
    for (const auto& [cluster, value] : values) {
        EXPECT_EQ(fat_entry(t.volume, t.image, cluster), value) << cluster;
    }
    uint8_t raw[3];
    // Entry n starts at byte n * 3 / 2 of the FAT, so 341 starts in the middle of byte 511. Of its
    // 456h the 6 goes into the high half of that byte and 45h into byte 512, and 342 begins at
    // byte 513.
    t.image.read(t.volume.fat_offset + 511, raw, 3);
    EXPECT_EQ(raw[0], 0x6F); // low nibble: the top of 340's FFFh
    EXPECT_EQ(raw[1], 0x45);
    EXPECT_EQ(raw[2], 0x89); // the low byte of 342
}

TEST(FatVolume, NextClusterEndsAtEveryMarkAndOutsideTheVolume) {
    // One row for each FAT width. past_end is the first number after the last cluster, such as
    // 2847 + 2 = 2849 for the floppy, and top_bits are the bits of a FAT32 entry that must be
    // ignored.
    const struct {
        Geometry geometry;
        uint32_t end, bad, past_end, top_bits;
    } kinds[] = {
        {floppy, 0xFF8, 0xFF7, 2849, 0},
        {with_clusters(5000), 0xFFF8, 0xFFF7, 5002, 0},
        {with_clusters(70000), 0x0FFFFFF8, 0x0FFFFFF7, 70002, 0xF0000000},
    };
    for (const auto& k : kinds) {
        TestVolume t(k.geometry);
        // Numbering starts at 2, so the last valid cluster is the count plus one, and a link to it
        // must still be followed.
        const uint32_t last = t.volume.clusters + 1;
        t.set_fat(2, 3);
        t.set_fat(3, last | k.top_bits); // the top 4 bits of a FAT32 entry do not count
        t.set_fat(4, k.end);
        t.set_fat(5, k.bad);
        t.set_fat(6, 0);
        t.set_fat(7, k.past_end);
        t.set_fat(8, 1);
        EXPECT_EQ(next_cluster(t.volume, t.image, 2), 3u);
        EXPECT_EQ(next_cluster(t.volume, t.image, 3), last);
        // In turn these hold an end mark, a bad cluster mark, a free entry, a number past the
        // volume and the number 1, which is below the first cluster. Each gives no next cluster.
        for (uint32_t ending : {4u, 5u, 6u, 7u, 8u}) {
            EXPECT_FALSE(next_cluster(t.volume, t.image, ending)) << ending;
        }
        // An entry beyond the FAT itself.
        const uint64_t beyond = t.volume.fat_bytes * 2;
        // Even at 12 bits an entry takes one and a half bytes, so this number would lie at three
        // times the FAT's length. It must give no value instead of reading whatever follows the
        // FAT.
        EXPECT_FALSE(fat_entry(t.volume, t.image, static_cast<uint32_t>(beyond)));
    }
}

TEST(FatDirectory, OnlyOrdinaryFilesAreTakenUpToTheFirstFreeEntry) {
    // Taken are plain, archive and read-only files. Labels, hidden and system files,
    // sub-directories, long-name parts and deleted entries are passed over, and the first name
    // byte of 00h ends the list, so NEVER.TXT is not reached.
    const std::array<uint8_t, 32> entries[] = {
        dir_entry("VOLUME  LBL", dos::attr_volume),
        dir_entry("PLAIN   TXT", 0x00),
        dir_entry("ARCHIVE TXT", dos::attr_archive),
        dir_entry("READONLYTXT", dos::attr_read_only | dos::attr_archive),
        dir_entry("HIDDEN  TXT", dos::attr_hidden),
        dir_entry("SYSTEM  SYS", dos::attr_system | dos::attr_read_only),
        dir_entry("SUBDIR     ", dos::attr_directory),
        dir_entry("Bl\0o\0n\0g\0 \0", dos::attr_long_name),
        dir_entry("\xE5"
                  "ELETED TXT",
                  dos::attr_archive),
        dir_entry("\x05"
                  "E5NAME TXT",
                  dos::attr_archive),
        dir_entry("A\x01"
                  "B\x1F"
                  "C\x7F  "
                  "X\x0AY",
                  dos::attr_archive),
        dir_entry("\x80\xFFHIGH  TXT", dos::attr_archive),
        dir_entry("\0FTERENDTXT", dos::attr_archive),
        dir_entry("NEVER   TXT", dos::attr_archive),
    };
    DirectorySnapshot s;
    // False says that the end of the directory was met, so a caller reading piece by piece can
    // stop; a piece without a free entry returns true, as the next test shows.
    EXPECT_FALSE(take_directory_entries(entries[0].data(), std::size(entries), s));
    // A first byte of 05h stands for a real E5h, which would otherwise mark a deleted entry.
    // Control characters and 7Fh become "_", so A 01h B 1Fh C 7Fh turns into "A_B_C_", while bytes
    // from 80h up stay as they are.
    EXPECT_EQ(names_in(s), (std::vector<std::string>{"PLAIN   TXT", "ARCHIVE TXT", "READONLYTXT",
                                                     "\xE5"
                                                     "E5NAME TXT",
                                                     "A_B_C_  X_Y", "\x80\xFFHIGH  TXT"}));
}

TEST(FatDirectory, EntriesKeepTheirFields) {
    // The four values differ from each other and in their own bytes, so a swapped field or a wrong
    // byte order would show.
    const auto e =
        dir_entry("FILE    BIN", dos::attr_read_only, 0x12345678, 0xBEEF, 0x6B8F, 0x2A21);
    DirectorySnapshot s;
    EXPECT_TRUE(take_directory_entries(e.data(), 1, s));
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].attribute, dos::attr_read_only);
    EXPECT_EQ(get_le32(s.details(0).size), 0x12345678u);
    EXPECT_EQ(get_le16(s.details(0).cluster), 0xBEEF);
    EXPECT_EQ(get_le16(s.details(0).time), 0x6B8F);
    EXPECT_EQ(get_le16(s.details(0).date), 0x2A21);
}

TEST(FatDirectory, TheFixedRootIsReadWhole) {
    Geometry g = floppy;
    g.root_entries = 1024; // 32 KiB, read in more than one piece
    // 1024 entries of 32 bytes take 64 sectors instead of the floppy's 14, so the total grows to
    // keep a data region behind the root.
    g.total = 2880 + 64;
    TestVolume t(g);
    const uint64_t root = t.volume.root_offset;
    t.image.put(root, dir_entry("FIRST   TXT", 0x20).data(), 32);
    t.image.put(root + 32,
                dir_entry("\xE5"
                          "ONE    TXT",
                          0x20)
                    .data(),
                32);
    // The gap is filled with deleted entries, because an untouched zero entry would end the
    // directory long before its last one.
    for (uint64_t i = 2; i < 1023; ++i) {
        t.image.put(root + 32 * i,
                    dir_entry("\xE5"
                              "ONE    TXT",
                              0x20)
                        .data(),
                    32);
    }
    // Entry 600 was filled by the loop above, so it has to be written after it. Entry 1023 is the
    // last of the root, which the loop leaves out.
    t.image.put(root + 32 * 600, dir_entry("MIDDLE  TXT", 0x20).data(), 32);
    t.image.put(root + 32 * 1023, dir_entry("LAST    TXT", 0x20).data(), 32);
    DirectorySnapshot s;
    read_root_directory(t.volume, t.image, s);
    EXPECT_EQ(names_in(s), (std::vector<std::string>{"FIRST   TXT", "MIDDLE  TXT", "LAST    TXT"}));
    // Nothing past the root region: the first data sector is not read as
    // an entry.
    t.image.put(t.volume.data_offset, dir_entry("DATA    TXT", 0x20).data(), 32);
    DirectorySnapshot again;
    read_root_directory(t.volume, t.image, again);
    // The data region starts right behind the root, so reading one entry too many would make this
    // four.
    EXPECT_EQ(again.size(), 3u);
}

// A FAT32 root in clusters 2, 3 and 4 (linked as chain says), one file in
// the first entry of each.
std::vector<std::string> fat32_root(const std::function<void(TestVolume&)>& chain) {
    // 70000 clusters make the volume FAT32, whose root is a cluster chain rather than a fixed
    // region. Each 512-byte cluster holds 16 entries.
    TestVolume t(with_clusters(70000));
    const char* names[] = {"IN2     TXT", "IN3     TXT", "IN4     TXT"};
    for (uint32_t c = 2; c <= 4; ++c) {
        t.image.put(t.cluster_offset(c), dir_entry(names[c - 2], 0x20).data(), 32);
        // The other 15 entries are deleted ones, not free ones, since a free entry would end the
        // listing before the chain is followed to the next cluster.
        for (uint64_t i = 1; i < 16; ++i) {
            t.image.put(t.cluster_offset(c) + 32 * i,
                        dir_entry("\xE5"
                                  "X      TXT",
                                  0)
                            .data(),
                        32);
        }
    }
    // The links are set after the entries are written, so a case can also overwrite an entry, as
    // the last one does.
    chain(t);
    DirectorySnapshot s;
    read_root_directory(t.volume, t.image, s);
    return names_in(s);
}

TEST(FatDirectory, TheFat32RootFollowsItsChainUntilItEndsLoopsOrBreaks) {
    using Names = std::vector<std::string>;
    const Names all = {"IN2     TXT", "IN3     TXT", "IN4     TXT"};
    const Names two = {"IN2     TXT", "IN3     TXT"};
    const Names one = {"IN2     TXT"};
    // Where the chain stops, the names read up to there are kept. The loop from 4 back to 2 gives
    // each file once, and the cluster holding a broken link is still listed: with 3 linked to
    // 70002, one past the last cluster, IN3 is there and IN4 is not.
    const struct {
        const char* what;
        std::function<void(TestVolume&)> chain;
        Names expected;
    } cases[] = {
        {"ends", [](TestVolume& t) { t.set_fat(2, 3), t.set_fat(3, 4), t.set_fat(4, 0x0FFFFFFF); },
         all},
        {"loops back", [](TestVolume& t) { t.set_fat(2, 3), t.set_fat(3, 4), t.set_fat(4, 2); },
         all},
        {"loops on itself", [](TestVolume& t) { t.set_fat(2, 2); }, one},
        {"runs into a free entry", [](TestVolume& t) { t.set_fat(2, 3), t.set_fat(3, 0); }, two},
        {"runs into a bad cluster",
         [](TestVolume& t) { t.set_fat(2, 3), t.set_fat(3, 0x0FFFFFF7); }, two},
        {"leaves the volume", [](TestVolume& t) { t.set_fat(2, 3), t.set_fat(3, 70002); }, two},
        {"ends early at a free entry in the directory",
         [](TestVolume& t) {
             t.set_fat(2, 3), t.set_fat(3, 4), t.set_fat(4, 0x0FFFFFFF);
             // The chain stays whole here, but cluster 3 now opens with a free entry in place of
             // IN3. That ends the directory, so cluster 4 is not listed although it is linked.
             t.image.put(t.cluster_offset(3), dir_entry("\0       TXT", 0x20).data(), 32);
         },
         one},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fat32_root(c.chain), c.expected) << c.what;
    }
}

} // namespace
