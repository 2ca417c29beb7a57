// Partition tables of disk images held in memory: the CRC-32, GPT headers
// and entries with every check, MBR primary partitions before the logical
// drives of the extended chain, and chains that loop or leave the disk.
#include "dos/host/drives/byte_order.h"
#include "dos/host/fat/crc32.h"
#include "dos/host/fat/partition_table.h"
#include "tests/dos/host/fat/sparse_image.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace fat_test;

// The lambda feeds the characters of the string without its terminator, so each expected value
// covers exactly the visible text.
TEST(Crc32, KnownValues) {
    const auto of = [](const std::string& s) {
        return crc32(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    };
    EXPECT_EQ(of(""), 0u);
    // This is the usual check value of the reflected CRC-32 that GPT also uses. A wrong
    // polynomial, bit order or final inversion changes it.
    EXPECT_EQ(of("123456789"), 0xCBF43926u);
    EXPECT_EQ(of("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
}

// Partition type GUIDs in the byte order they have on disk, since write_gpt copies the 16 bytes
// unchanged to the start of an entry.
constexpr uint8_t basic_data[16] = {0xA2, 0xA0, 0xD0, 0xEB, 0xE5, 0xB9, 0x33, 0x44,
                                    0x87, 0xC0, 0x68, 0xB6, 0xB7, 0x26, 0x99, 0xC7};
constexpr uint8_t efi_system[16] = {0x28, 0x73, 0x2A, 0xC1, 0x1F, 0xF8, 0xD2, 0x11,
                                    0xBA, 0x4B, 0x00, 0xA0, 0xC9, 0x3E, 0xC9, 0x3B};
constexpr uint8_t linux_data[16] = {0xAF, 0x3D, 0xC6, 0x0F, 0x83, 0x84, 0x72, 0x47,
                                    0x8E, 0x79, 0x3D, 0x69, 0xD8, 0x47, 0x7D, 0xE4};

// One entry of a record's table at sector record, with the signature.
void put_entry(SparseImage& image, uint64_t record, int slot, uint8_t type, uint32_t first,
               uint32_t count) {
    // The table starts at byte 446 of its sector and a slot takes 16 bytes. Slot 1 of the record
    // at sector 1000 is at 512000 + 446 + 16 = 512462.
    const uint64_t at = record * 512 + 446 + 16 * static_cast<uint64_t>(slot);
    image.put8(at + 4, type);
    // The number is stored as given, and its base depends on the entry: the disk's start for a
    // primary, the record's own sector for a logical drive, the start of the extended partition
    // for a link to the next record.
    image.put_le32(at + 8, first);
    image.put_le32(at + 12, count);
    image.put_le16(record * 512 + 510, 0xAA55);
}

// The type points to 16 bytes that the struct does not own. The last sector is inclusive, so a
// partition of n sectors has last = first + n - 1.
struct GptPartition {
    const uint8_t* type;
    uint64_t first, last;
};

// The defaults give 128 * 128 = 16384 bytes, which is 32 sectors, so the array fills sectors 2 to
// 33 and sector 34 is the first one free.
struct GptLayout {
    uint32_t count = 128;
    uint32_t size = 128;
    uint64_t entries_lba = 2;
};

// A range that leaves the image comes back as zeros, because a failed read writes nothing into the
// zero-filled vector.
std::vector<uint8_t> bytes_at(SparseImage& image, uint64_t at, std::size_t n) {
    std::vector<uint8_t> b(n);
    image.read(at, b.data(), n);
    return b;
}

// The low half goes first, which makes the eight bytes one little-endian number.
void put64(SparseImage& image, uint64_t at, uint64_t v) {
    image.put_le32(at, static_cast<uint32_t>(v));
    image.put_le32(at + 4, static_cast<uint32_t>(v >> 32));
}

// The header's CRC made right for what it holds now.
void seal_header(SparseImage& image) {
    // The CRC is defined over the header with its own field zero, so the old value has to go
    // before the bytes are read back. A test that changes a header field calls this again when it
    // wants a check other than the CRC to fail.
    image.put_le32(512 + 16, 0);
    const auto header = bytes_at(image, 512, 92);
    image.put_le32(512 + 16, crc32(header.data(), header.size()));
}

// The order matters: the entries go in first, then the header with the CRC of the whole array, and
// the header's own CRC last. There must be no more parts than l.count, or the extra ones fall
// outside the array that is cleared and summed.
void write_gpt(SparseImage& image, const std::vector<GptPartition>& parts, GptLayout l = {}) {
    // The protective MBR entry covers the disk from sector 1 to the end, 16383 sectors on a disk
    // of 16384.
    put_entry(image, 0, 0, 0xEE, 1, static_cast<uint32_t>(image.size() / 512 - 1));
    const uint64_t entries = l.entries_lba * 512;
    // Clearing the whole array lets a test call write_gpt again on the same image with fewer
    // partitions. Without it the old entries would stay and be found.
    const std::vector<uint8_t> zeros(static_cast<std::size_t>(l.count) * l.size);
    image.put(entries, zeros.data(), zeros.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const uint64_t e = entries + i * l.size;
        image.put(e, parts[i].type, 16);
        put64(image, e + 32, parts[i].first);
        put64(image, e + 40, parts[i].last);
    }
    // The CRC covers unused entries too, so the array is read back at its full size and not just
    // as far as parts goes.
    const auto array = bytes_at(image, entries, static_cast<std::size_t>(l.count) * l.size);
    image.put(512, "EFI PART", 8);
    image.put_le32(512 + 8, 0x00010000);
    // The same 92 bytes that seal_header sums; the two must change together.
    image.put_le32(512 + 12, 92);
    put64(image, 512 + 24, 1);
    put64(image, 512 + 32, image.size() / 512 - 1);
    put64(image, 512 + 40, 34);
    // The last usable sector leaves 33 at the end, room for a 32-sector copy of the array and a
    // one-sector header. On 16384 sectors it is 16350.
    put64(image, 512 + 48, image.size() / 512 - 34);
    put64(image, 512 + 72, l.entries_lba);
    image.put_le32(512 + 80, l.count);
    image.put_le32(512 + 84, l.size);
    image.put_le32(512 + 88, crc32(array.data(), array.size()));
    seal_header(image);
}

constexpr uint64_t disk_sectors = 16384;

// A GPT disk: a Linux partition with a FAT volume at 100, an empty basic
// data partition at 3000, an EFI system partition with one at 6000.
SparseImage gpt_disk() {
    // The three partitions cover sectors 100 to 2979, 3000 to 5879 and 6000 to 8879, so they do
    // not overlap and a boot sector written for one leaves the others alone.
    SparseImage image(disk_sectors * 512);
    write_boot_sector(image, 100 * 512, floppy);
    write_boot_sector(image, 6000 * 512, floppy);
    write_gpt(image, {{linux_data, 100, 100 + floppy.total - 1},
                      {basic_data, 3000, 3000 + floppy.total - 1},
                      {efi_system, 6000, 6000 + floppy.total - 1}});
    return image;
}

// The Linux partition is passed over for its type although it holds a volume, and the basic data
// partition because it holds none, which leaves the third.
TEST(Gpt, TheFirstPartitionOfAFatTypeThatHoldsAVolumeIsUsed) {
    SparseImage image = gpt_disk();
    const VolumeLookup found = look_for_fat_volume(image);
    ASSERT_TRUE(found.volume);
    // The FAT follows the one reserved sector of the floppy geometry, hence the 512 added to the
    // partition's start. The offset therefore tells which partition was chosen.
    EXPECT_EQ(found.volume->fat_offset, 6000u * 512 + 512);
    // With a volume in it, the partition at 3000 wins by its earlier place in the table, though
    // the one at 6000 is still good.
    write_boot_sector(image, 3000 * 512, floppy);
    EXPECT_EQ(look_for_fat_volume(image).volume->fat_offset, 3000u * 512 + 512);
}

TEST(Gpt, EachDamageGivesItsFault) {
    // Cases meant for a check behind the header CRC seal the header again. The signature and size
    // cases do not and still expect their own fault, so those checks have to come before the CRC.
    // Size FFFFFF80h is a multiple of 128, so that test alone would let it pass. Sector 2^63 times
    // 512 wraps to 0 in 64 bits, so a bounds check on the byte offset would miss it. The last case
    // changes entry 5, which is unused, to show that the CRC covers it.
    const struct {
        const char* what;
        std::function<void(SparseImage&)> damage;
        ImageFault fault;
    } cases[] = {
        {"signature", [](SparseImage& i) { i.put8(512 + 7, 'X'); }, ImageFault::gpt_signature},
        {"header CRC", [](SparseImage& i) { i.put8(512 + 40, 0x35); }, ImageFault::gpt_header_crc},
        {"header size 91", [](SparseImage& i) { i.put_le32(512 + 12, 91); },
         ImageFault::gpt_header_size},
        {"header size 513", [](SparseImage& i) { i.put_le32(512 + 12, 513); },
         ImageFault::gpt_header_size},
        {"its own sector", [](SparseImage& i) { put64(i, 512 + 24, 2), seal_header(i); },
         ImageFault::gpt_header_lba},
        {"entry size 100", [](SparseImage& i) { i.put_le32(512 + 84, 100), seal_header(i); },
         ImageFault::gpt_entry_geometry},
        {"entry size 0", [](SparseImage& i) { i.put_le32(512 + 84, 0), seal_header(i); },
         ImageFault::gpt_entry_geometry},
        {"entry size 4 GiB",
         [](SparseImage& i) { i.put_le32(512 + 84, 0xFFFFFF80), seal_header(i); },
         ImageFault::gpt_entry_geometry},
        {"entry count 2^32 - 1",
         [](SparseImage& i) { i.put_le32(512 + 80, 0xFFFFFFFF), seal_header(i); },
         ImageFault::gpt_entry_geometry},
        {"entries over the header", [](SparseImage& i) { put64(i, 512 + 72, 1), seal_header(i); },
         ImageFault::gpt_entries_outside},
        {"entries at the last sector",
         [](SparseImage& i) { put64(i, 512 + 72, disk_sectors - 1), seal_header(i); },
         ImageFault::gpt_entries_outside},
        {"entries at 2^63",
         [](SparseImage& i) { put64(i, 512 + 72, uint64_t{1} << 63), seal_header(i); },
         ImageFault::gpt_entries_outside},
        {"entries CRC", [](SparseImage& i) { i.put8(2 * 512 + 128 * 5, 1); },
         ImageFault::gpt_entries_crc},
    };
    for (const auto& c : cases) {
        // A fresh disk for each case keeps the damages from adding up. Undamaged, it has a volume
        // at 6000, so finding none is the work of the damage.
        SparseImage image = gpt_disk();
        c.damage(image);
        const VolumeLookup found = look_for_fat_volume(image);
        EXPECT_FALSE(found.volume) << c.what;
        EXPECT_EQ(found.fault, c.fault) << c.what;
    }
    // At 1023 bytes the MBR is whole but sector 1 lacks its last byte, so there is no complete
    // header to read.
    SparseImage only_mbr(1024 - 1);
    put_entry(only_mbr, 0, 0, 0xEE, 1, 1);
    EXPECT_EQ(look_for_fat_volume(only_mbr).fault, ImageFault::gpt_missing);
}

// The last two entries claim an end far past the disk, yet the volume at 6000 must be found
// through one of them: what counts is that the volume itself fits. UINT64_MAX / 512 - 1 is the
// largest last sector whose end in bytes, 2^64 - 512, still fits 64 bits.
TEST(Gpt, EntriesThatLeaveTheDiskOrRunBackwardsAreSkipped) {
    SparseImage image(disk_sectors * 512);
    write_boot_sector(image, 6000 * 512, floppy);
    write_gpt(image, {{basic_data, 5000, 4000},
                      {basic_data, 0, 100},
                      {basic_data, disk_sectors + 10, disk_sectors + 3000},
                      {basic_data, UINT64_MAX - 1, UINT64_MAX},
                      {basic_data, 6000, 6000 + floppy.total - 2}, // one sector short
                      {basic_data, 6000, UINT64_MAX},              // its end does not fit 64 bits
                      {basic_data, 6000, UINT64_MAX / 512 - 1}});
    const VolumeLookup found = look_for_fat_volume(image);
    ASSERT_TRUE(found.volume);
    EXPECT_EQ(found.volume->fat_offset, 6000u * 512 + 512);
    // Alone in the table, the entry of 2879 sectors shows its own fault: the volume in it needs
    // 2880.
    write_gpt(image, {{basic_data, 6000, 6000 + floppy.total - 2}});
    EXPECT_EQ(look_for_fat_volume(image).fault, ImageFault::partition_past_end);
    // This entry has room for the volume, so its type alone rules it out.
    write_gpt(image, {{linux_data, 6000, 6000 + floppy.total}});
    EXPECT_EQ(look_for_fat_volume(image).fault, ImageFault::no_fat_partition);
}

// The start of the extended partition, from which the links between records are counted.
constexpr uint32_t extended = 1000;

// An MBR disk: an extended partition at 1000 whose first record holds an
// empty FAT-typed drive and whose second (at 1000 + 4000) holds a volume.
SparseImage chained_disk() {
    // The first record is at 1000 and its drive at 1000 + 64 = 1064. Its link of 4000 leads to the
    // record at 5000, whose drive starts at 5000 + 64 = 5064.
    SparseImage image(16384 * 512);
    put_entry(image, 0, 0, 0x83, 1, 999);
    put_entry(image, 0, 1, 0x0F, extended, 12000);
    put_entry(image, extended, 0, 0x06, 64, 2880);
    put_entry(image, extended, 1, 0x05, 4000, 4000);
    put_entry(image, extended + 4000, 0, 0x0E, 64, floppy.total);
    write_boot_sector(image, (extended + 4000 + 64) * 512, floppy);
    return image;
}

TEST(Mbr, LogicalDrivesAreSearchedInChainOrderAfterThePrimaries) {
    SparseImage image = chained_disk();
    VolumeLookup found = look_for_fat_volume(image);
    ASSERT_TRUE(found.volume);
    EXPECT_EQ(found.volume->fat_offset, (extended + 4000 + 64) * 512u + 512);
    // The drive at 1064 belongs to the first record, so once it holds a volume it comes before the
    // one at 5064.
    write_boot_sector(image, (extended + 64) * 512, floppy);
    EXPECT_EQ(look_for_fat_volume(image).volume->fat_offset, (extended + 64) * 512u + 512);
    // A primary FAT partition after the extended one still comes first.
    put_entry(image, 0, 2, 0x01, 13000, floppy.total);
    write_boot_sector(image, 13000 * 512, floppy);
    EXPECT_EQ(look_for_fat_volume(image).volume->fat_offset, 13000u * 512 + 512);
}

TEST(Mbr, AChainThatLoopsOrLeavesTheDiskGivesNoDrive) {
    // Links count from sector 1000, so 0 leads back to the first record and 4000 to the record at
    // 5000 itself. FFFFFFFFh must be added in 64 bits: in 32 bits the sum would wrap to 999, a
    // sector on the disk. Except where the signature is cleared, the record at 5000 keeps a drive
    // with a volume, and still no volume may be returned.
    const struct {
        const char* what;
        std::function<void(SparseImage&)> damage;
        ImageFault fault;
    } cases[] = {
        {"back to the first", [](SparseImage& i) { put_entry(i, extended + 4000, 1, 5, 0, 9); },
         ImageFault::chain_loops},
        {"to itself", [](SparseImage& i) { put_entry(i, extended + 4000, 1, 5, 4000, 9); },
         ImageFault::chain_loops},
        {"past the disk",
         [](SparseImage& i) { put_entry(i, extended + 4000, 1, 5, 0xFFFFFFFF, 9); },
         ImageFault::chain_leaves_disk},
        {"no signature", [](SparseImage& i) { i.put_le16((extended + 4000) * 512 + 510, 0); },
         ImageFault::chain_no_signature},
        {"300 records",
         [](SparseImage& i) {
             // Record 5000 + r links to 5001 + r, a chain without a loop. The limit on its length
             // has to act before sector 5300, which has no signature and would give another fault.
             for (uint32_t r = 0; r < 300; ++r) {
                 put_entry(i, extended + 4000 + r, 1, 5, 4000 + r + 1, 1);
             }
         },
         ImageFault::chain_too_long},
    };
    for (const auto& c : cases) {
        SparseImage image = chained_disk();
        c.damage(image);
        const VolumeLookup found = look_for_fat_volume(image);
        EXPECT_FALSE(found.volume) << c.what;
        EXPECT_EQ(found.fault, c.fault) << c.what;
    }
}

TEST(Mbr, AnEfiSystemPartitionIsOfAFatType) {
    // The image ends exactly where the second volume does, so a volume that touches the end must
    // be accepted.
    SparseImage image(4096 * 512 + floppy.bytes());
    put_entry(image, 0, 0, 0x83, 64, floppy.total); // Linux, with a FAT volume in it
    write_boot_sector(image, 64 * 512, floppy);
    put_entry(image, 0, 1, 0xEF, 4096, floppy.total);
    write_boot_sector(image, 4096 * 512, floppy);
    const VolumeLookup found = look_for_fat_volume(image);
    ASSERT_TRUE(found.volume);
    EXPECT_EQ(found.volume->fat_offset, 4096u * 512 + 512);
    // Clearing bit 10h, as one does to turn a hidden type such as 11h into 01h, would make EFh of
    // this and find the volume still at 4096.
    put_entry(image, 0, 1, 0xFF, 4096, floppy.total); // FFh is no hidden EFh
    EXPECT_EQ(look_for_fat_volume(image).fault, ImageFault::no_fat_partition);
}

TEST(Mbr, WhatIsFoundInsteadOfAVolume) {
    SparseImage linux_only(4096 * 512);
    put_entry(linux_only, 0, 0, 0x83, 1, 4000);
    EXPECT_EQ(look_for_fat_volume(linux_only).fault, ImageFault::no_fat_partition);
    // A signature over four empty slots gives the same fault as no signature at all, while a used
    // slot of a foreign type gives no_fat_partition.
    SparseImage empty_table(4096 * 512);
    empty_table.put_le16(510, 0xAA55);
    EXPECT_EQ(look_for_fat_volume(empty_table).fault, ImageFault::not_fat);
    SparseImage nothing(4096 * 512);
    EXPECT_EQ(look_for_fat_volume(nothing).fault, ImageFault::not_fat);
    SparseImage short_image(511);
    EXPECT_EQ(look_for_fat_volume(short_image).fault, ImageFault::too_short);
    // One sector less than the 2880 the boot sector claims.
    SparseImage cut(floppy.bytes() - 512);
    write_boot_sector(cut, 0, floppy);
    EXPECT_EQ(look_for_fat_volume(cut).fault, ImageFault::truncated);
    // Boot code that passes for a boot sector of a volume larger than the
    // image: the table it carries still counts.
    SparseImage code_and_table(8192 * 512);
    Geometry huge = floppy;
    huge.total = 9000;
    // 9000 sectors leave 8905 clusters, which makes the volume FAT16 and needs 35 sectors for each
    // FAT. The 9 of the floppy would be too few for that, and the geometry would no longer agree
    // with itself.
    huge.fat_sectors = 40;
    write_boot_sector(code_and_table, 0, huge);
    EXPECT_EQ(look_for_fat_volume(code_and_table).fault, ImageFault::truncated);
    put_entry(code_and_table, 0, 0, 0x01, 4096, floppy.total);
    write_boot_sector(code_and_table, 4096 * 512, floppy);
    ASSERT_TRUE(look_for_fat_volume(code_and_table).volume);
    EXPECT_EQ(look_for_fat_volume(code_and_table).volume->fat_offset, 4096u * 512 + 512);
    // The entry and the boot sector agree on 2880 sectors, but the image holds 2879 of them after
    // sector 2048.
    SparseImage partition_cut(2048 * 512 + floppy.bytes() - 512);
    put_entry(partition_cut, 0, 0, 0x01, 2048, floppy.total);
    write_boot_sector(partition_cut, 2048 * 512, floppy);
    EXPECT_EQ(look_for_fat_volume(partition_cut).fault, ImageFault::partition_past_end);
}

} // namespace
