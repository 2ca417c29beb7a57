// VHD containers held in memory: a dynamic disk's blocks, never-written
// blocks and entries past the file, a fixed disk's extent, and each refusal.
#include "dos/host/vdisk/vhd.h"
#include "tests/dos/host/vdisk/memory_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace dos::host;
using namespace vdisk_test;

constexpr uint64_t block = 4096; // 8 sectors: a bitmap of one byte, padded to a sector
constexpr uint64_t header_at = 512;
// The header's 1024 bytes end here, and the four entries end at 1552, so sector 4 (byte 2048) is
// the first one free for a block.
constexpr uint64_t table_at = 1536;

// Stores the complement of the sum of the record's bytes, counted with the checksum field as zero.
// Clearing that field first lets a changed record be sealed again; all other fields must be set
// before the call.
void seal(MemoryFile& file, uint64_t at, std::size_t size, std::size_t checksum_at) {
    file.grow(at + size);
    file.put_be(at + checksum_at, 0, 4);
    uint32_t sum = 0;
    for (std::size_t i = 0; i < size; ++i) {
        sum += file.bytes[at + i];
    }
    file.put_be(at + checksum_at, ~sum, 4);
}

void put_footer(MemoryFile& file, uint64_t at, uint32_t type, uint64_t disk_size,
                uint64_t header = header_at) {
    file.put(at, "conectix");
    file.put_be(at + 12, 0x00010000, 4);
    file.put_be(at + 16, header, 8);
    file.put_be(at + 48, disk_size, 8);
    file.put_be(at + 60, type, 4);
    seal(file, at, 512, 64);
}

// A dynamic disk of four blocks: block 0 at sector 4 holds "first", block 1
// was never written, block 2's entry points past the file, block 3 at
// sector 13 holds "last" at its end.
MemoryFile dynamic_disk() {
    MemoryFile file(0);
    const uint64_t disk_size = 4 * block;
    put_footer(file, 0, 3, disk_size);
    file.put(header_at, "cxsparse");
    file.put_be(header_at + 8, ~uint64_t{0}, 8);
    file.put_be(header_at + 16, table_at, 8);
    file.put_be(header_at + 24, 0x00010000, 4);
    file.put_be(header_at + 28, 4, 4);
    file.put_be(header_at + 32, block, 4);
    seal(file, header_at, 1024, 36);
    // Entries are sector numbers: 4 means byte 2048. A block takes 1 bitmap sector and 8 data
    // sectors, which puts the next one at sector 13. 0x10000000 times 512 is 2^37, which would
    // wrap to 0 in 32 bits and land back inside the file.
    const uint32_t entries[] = {4, 0xFFFFFFFF, 0x10000000, 13};
    for (uint64_t i = 0; i < 4; ++i) {
        file.put_be(table_at + 4 * i, entries[i], 4);
    }
    // The extra 512 steps over the bitmap sector, to byte 2560. No bitmap bit is set here, yet the
    // tests expect the stored text.
    file.put(4 * 512 + 512, "first");
    file.put(13 * 512 + 512 + block - 4, "last");
    put_footer(file, file.size(), 3, disk_size);
    return file;
}

TEST(Vhd, ADynamicDiskReadsItsBlocksPastTheirBitmaps) {
    MemoryFile file = dynamic_disk();
    ASSERT_TRUE(recognises_vhd(file));
    const ContainerOpen opened = open_vhd(file);
    ASSERT_TRUE(opened.disk) << opened.refusal;
    ImageReader& disk = *opened.disk;
    EXPECT_EQ(disk.size(), 4 * block);
    EXPECT_EQ(read_text(disk, 0, 5), "first");
    // From the end of block 0 into the never-written block 1.
    EXPECT_EQ(read_text(disk, block - 2, 6), std::string(6, '\0'));
    EXPECT_EQ(read_text(disk, 2 * block - 1, 1), std::string(1, '\0'));
    EXPECT_EQ(read_text(disk, 2 * block, 1), "unreadable") << "an entry past the file";
    EXPECT_EQ(read_text(disk, 4 * block - 4, 4), "last");
    EXPECT_EQ(read_text(disk, 4 * block - 4, 5), "unreadable") << "past the disk";
    // One bad block fails the whole request; no part of it is given.
    EXPECT_EQ(read_text(disk, 0, 4 * block), "unreadable") << "through block 2";
}

TEST(Vhd, TheFooterCopyAtTheStartServesWhenTheEndHoldsNone) {
    MemoryFile file = dynamic_disk();
    // Cuts 11776 bytes to 11264, so the last sector is now the end of block 3's data.
    file.bytes.resize(file.bytes.size() - 512);
    ASSERT_TRUE(recognises_vhd(file));
    const ContainerOpen opened = open_vhd(file);
    ASSERT_TRUE(opened.disk) << opened.refusal;
    EXPECT_EQ(read_text(*opened.disk, 0, 5), "first");
}

TEST(Vhd, ABlockTableShorterThanTheDiskLeavesTheRestUnreadable) {
    MemoryFile file = dynamic_disk();
    // The footer still gives four blocks. Without a new seal the header would be refused for its
    // checksum instead.
    file.put_be(header_at + 28, 1, 4);
    seal(file, header_at, 1024, 36);
    const ContainerOpen opened = open_vhd(file);
    ASSERT_TRUE(opened.disk) << opened.refusal;
    EXPECT_EQ(read_text(*opened.disk, 0, 5), "first");
    // The bytes behind the one counted entry still hold 0xFFFFFFFF, which would read as zeros if
    // taken for an entry. A block without an entry is unreadable, not empty.
    EXPECT_EQ(read_text(*opened.disk, block, 1), "unreadable");
}

TEST(Vhd, AFixedDiskIsTheFileLessItsFooter) {
    MemoryFile file(0);
    file.put(0, "data");
    file.put(8191, "!");
    put_footer(file, 8192, 2, 8192);
    const ContainerOpen opened = open_vhd(file);
    ASSERT_TRUE(opened.disk) << opened.refusal;
    EXPECT_EQ(opened.disk->size(), 8192u);
    EXPECT_EQ(read_text(*opened.disk, 0, 4), "data");
    EXPECT_EQ(read_text(*opened.disk, 8191, 1), "!");
    // Byte 8192 does exist in the file, so it is the disk's size that stops this read.
    EXPECT_EQ(read_text(*opened.disk, 8191, 2), "unreadable") << "the footer is no part of it";
}

TEST(Vhd, EachRefusalGivesItsReason) {
    // Makes a change that overwrites one field and seals the record again, so the refusal comes
    // from the field and not from a stale checksum. The inner lambda captures by value because it
    // runs after this one has returned.
    const auto field = [](uint64_t at, uint64_t value, int width, uint64_t sealed_at,
                          std::size_t size, std::size_t checksum_at) {
        return [=](MemoryFile& f) {
            f.put_be(at, value, width);
            seal(f, sealed_at, size, checksum_at);
        };
    };
    // Byte 11264. Footer changes touch only this one and leave the copy at byte 0 intact, so those
    // cases also show that a bad footer at the end is refused, not replaced by the copy.
    const uint64_t end_footer = dynamic_disk().size() - 512;
    // Some offsets would pass a check that overflows: a header at 2^64 - 9 plus 1024 bytes wraps
    // to 1015, a table at 2^64 - 1 plus 16 wraps to 15. The nearer table runs from 11764 to 11780,
    // 4 bytes past the file's 11776.
    const struct {
        const char* what;
        std::function<void(MemoryFile&)> change;
        std::string reason;
    } cases[] = {
        {"footer checksum", [&](MemoryFile& f) { f.put(end_footer + 100, "x"); },
         "bad VHD footer checksum"},
        {"version 2", field(end_footer + 12, 0x00020000, 4, end_footer, 512, 64),
         "unknown VHD version"},
        {"differencing", field(end_footer + 60, 4, 4, end_footer, 512, 64),
         "a differencing VHD: the parent disk it needs is not read"},
        {"disk type 5", field(end_footer + 60, 5, 4, end_footer, 512, 64), "unknown VHD disk type"},
        {"no dynamic header", field(end_footer + 16, 4096, 8, end_footer, 512, 64),
         "no VHD dynamic disk header where the footer points"},
        {"header past the file", field(end_footer + 16, ~uint64_t{0} - 8, 8, end_footer, 512, 64),
         "no VHD dynamic disk header where the footer points"},
        {"header checksum", [](MemoryFile& f) { f.put(header_at + 700, "x"); },
         "bad VHD dynamic disk header checksum"},
        {"header version", field(header_at + 24, 0x00050000, 4, header_at, 1024, 36),
         "unknown VHD dynamic disk header version"},
        {"block size 3000", field(header_at + 32, 3000, 4, header_at, 1024, 36),
         "bad VHD block size"},
        {"block size 256", field(header_at + 32, 256, 4, header_at, 1024, 36),
         "bad VHD block size"},
        {"block size 0", field(header_at + 32, 0, 4, header_at, 1024, 36), "bad VHD block size"},
        {"table past the file", field(header_at + 16, end_footer + 500, 8, header_at, 1024, 36),
         "the VHD block table lies outside the file"},
        {"table far past the file", field(header_at + 16, ~uint64_t{0}, 8, header_at, 1024, 36),
         "the VHD block table lies outside the file"},
    };
    for (const auto& c : cases) {
        MemoryFile file = dynamic_disk();
        c.change(file);
        const ContainerOpen opened = open_vhd(file);
        EXPECT_FALSE(opened.disk) << c.what;
        EXPECT_EQ(opened.refusal ? std::string(opened.refusal) : "", c.reason) << c.what;
    }
    // A lone footer at the start serves a dynamic disk but not a fixed one, whose data begins at
    // byte 0.
    MemoryFile fixed_at_start(0);
    put_footer(fixed_at_start, 0, 2, 4096);
    fixed_at_start.grow(8192);
    EXPECT_EQ(std::string(open_vhd(fixed_at_start).refusal),
              "a fixed VHD without its footer at the end of the file");
}

TEST(Vhd, OnlyAFooterCookieIsRecognised) {
    MemoryFile plain(4096);
    // One n too many: it parts from the cookie at the fourth byte.
    plain.put(0, "connectix");
    EXPECT_FALSE(recognises_vhd(plain));
    MemoryFile tiny(3);
    EXPECT_FALSE(recognises_vhd(tiny));
}

} // namespace
