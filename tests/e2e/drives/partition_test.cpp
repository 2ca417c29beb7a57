// drivelist over partitioned disk images made by sfdisk, mkfs.fat and
// mtools: a GPT disk with a FAT32 partition, an MBR disk whose FAT16 volume
// is a logical drive, each listed as mdir lists the partition; damaged GPT
// headers and extended chains give no drive and one line on standard error.
#include "tests/e2e/fat_tools.h"

namespace {

using namespace fat_tools;

// Sectors are the unit of sfdisk scripts and of mkfs.fat's --offset; mtools offsets and the byte
// helpers count bytes, so values are multiplied by this in between.
constexpr uint64_t sector = 512;
const std::string basic_data = "EBD0A0A2-B9E5-4433-87C0-68B6B72699C7";

class DrivesPartition : public ::testing::Test {
  protected:
    void SetUp() override {
        e2e::require_tools({"mkfs.fat", "mcopy", "mmd", "mdir", "sfdisk"});
        // A failure or skip raised inside require_tools only leaves that function, so it has to be
        // looked for here.
        if (HasFailure() || IsSkipped()) {
            return;
        }
        dir.write_file("five", "12345");
    }

    // sfdisk takes the script on standard input. The image must already have its full size,
    // because the table is laid out to fit it.
    void partition(const std::string& image, const std::string& script) {
        tool({"sfdisk", "--no-reread", "--no-tell-kernel", "-q", image}, script);
    }

    // A FAT volume at sector start: some files in the root and in SUBDIR.
    std::string format(const std::string& image, uint64_t start, const std::string& kib,
                       const std::vector<std::string>& mkfs) {
        std::vector<std::string> words = {"mkfs.fat", "--invariant", "--offset",
                                          std::to_string(start)};
        words.insert(words.end(), mkfs.begin(), mkfs.end());
        words.push_back(image);
        words.push_back(kib);
        tool(words);
        // mtools finds a volume inside an image by a byte offset after "@@": start 2048 gives
        // "@@1048576".
        std::string volume = image + "@@" + std::to_string(start * sector);
        tool({"mmd", "-i", volume, "::SUBDIR"});
        // The order matters: the root listings expected below follow the order of copying. The
        // long names make mtools create short aliases such as LONGFI~1, and README has no
        // extension.
        for (const char* name : {"PART.TXT", "longfilename2.txt", "SUBDIR/IN_SUB.TXT",
                                 "SUBDIR/another long name.dat", "README"}) {
            tool({"mcopy", "-i", volume, dir.path() + "/five", std::string("::") + name});
        }
        return volume;
    }

    // Typing 1 lists drive A. With the default cwd, DOS_CWD_A is set to an empty string, not
    // removed.
    Outcome list(const std::string& image, const std::string& cwd = "") {
        return run_drivelist("1\n", {{"DOS_DRIVE_A", image}, {"DOS_CWD_A", cwd}}, dir.path());
    }

    std::string line_for(const std::string& image, const std::string& reason) {
        return "drivelist: DOS_DRIVE_A=" + image + ": " + reason + "\n";
    }

    e2e::TempDir dir;
};

TEST_F(DrivesPartition, AGptDiskUsesItsFirstPartitionThatHoldsAFatVolume) {
    const std::string image = dir.path() + "/gpt.img";
    make_sparse(image, 48 * 1024 * 1024);
    // The first basic-data partition holds no volume; the Linux one is not
    // of a FAT type even with a FAT volume in it.
    partition(image, "label: gpt\nstart=2048, size=2048, type=" + basic_data +
                         "\nstart=4096, size=4096, type=0FC63DAF-8483-4772-8E79-3D69D8477DE4"
                         "\nstart=8192, size=81920, type=" +
                         basic_data + "\n");
    // The size is in KiB and fills the partition exactly: 4096 sectors are 2048 KiB.
    format(image, 4096, "2048", {"-F", "12"});
    // One sector per cluster gives this 40 MiB volume about 80,000 clusters, above the 65,525 or
    // so where FAT32 begins.
    const std::string volume = format(image, 8192, "40960", {"-F", "32", "-s", "1"});
    ASSERT_NE(tool({"minfo", "-i", volume}).find("FAT32"), std::string::npos);
    const std::string root = mdir_listing(volume), sub = mdir_listing(volume, "/SUBDIR");
    // Fixed text pins mdir_listing itself, so that an empty or misread listing cannot agree with
    // an equally empty drivelist output. SUBDIR is absent because directories are left out.
    ASSERT_EQ(root, "PART     TXT\r\nLONGFI~1 TXT\r\nREADME      \r\n");
    ASSERT_EQ(sub, "IN_SUB   TXT\r\nANOTHE~1 DAT\r\n");
    Outcome run = list(image);
    EXPECT_EQ(run.out, session({{"1", root}}));
    EXPECT_EQ(run.err, "");
    run = list(image, "\\SUBDIR");
    EXPECT_EQ(run.out, session({{"1", sub}}));
    EXPECT_EQ(run.err, "");
}

TEST_F(DrivesPartition, DamagedGptHeadersGiveNoDriveAndTheirLine) {
    const std::string image = dir.path() + "/gpt.img";
    make_sparse(image, 8 * 1024 * 1024);
    partition(image, "label: gpt\nstart=2048, size=8192, type=" + basic_data + "\n");
    format(image, 2048, "4096", {"-F", "12"});
    // The undamaged disk must be silent first, or the lines below would prove nothing.
    ASSERT_EQ(list(image).err, "");
    const std::string header = read_bytes(image, sector, sector);
    // 32 sectors hold the usual table of 128 entries of 128 bytes, which starts at sector 2.
    const std::string entries = read_bytes(image, 2 * sector, 32 * sector);
    const uint64_t disk_sectors = 8 * 1024 * 1024 / sector;
    // The header with a field changed and its CRC made right again.
    const auto with_field = [&header](std::size_t at, uint64_t value, int width) {
        std::string h = header;
        h.replace(at, static_cast<std::size_t>(width), le_bytes(value, width));
        // The header CRC is computed with its own four bytes at offset 16 as zero, over the length
        // stored at offset 12. For the size of 600, substr stops at the 512 bytes there are.
        h.replace(16, 4, std::string(4, '\0'));
        h.replace(16, 4, le_bytes(crc32(h.substr(0, le(h, 12, 4))), 4));
        return h;
    };
    const struct {
        const char* what;
        uint64_t at;
        std::string bytes;
        std::string reason;
    } cases[] = {
        {"signature", sector, "EFI PARX", "bad GPT header signature"},
        {"header CRC", sector + 40, "\x01", "bad GPT header CRC"},
        {"header size", sector, with_field(12, 600, 4), "bad GPT header size"},
        {"entry count", sector, with_field(80, 0x10000000, 4),
         "absurd GPT partition entry count or size"},
        {"entry size", sector, with_field(84, 100, 4), "absurd GPT partition entry count or size"},
        {"huge entry size", sector, with_field(84, 0x80000000, 4),
         "absurd GPT partition entry count or size"},
        {"entries past the end", sector, with_field(72, disk_sectors - 4, 8),
         "the GPT partition entries lie outside the disk"},
        {"entries far past the end", sector, with_field(72, uint64_t{1} << 60, 8),
         "the GPT partition entries lie outside the disk"},
        {"entries CRC", 2 * sector + 56, "X", "bad GPT partition entries CRC"},
    };
    for (const auto& c : cases) {
        write_bytes_at(image, c.at, c.bytes);
        const Outcome run = list(image);
        // The backup header that GPT keeps at the end of the disk is untouched in these cases, yet
        // no drive is expected.
        EXPECT_EQ(run.out, session({{"1", ""}})) << c.what;
        EXPECT_EQ(run.err, line_for(image, c.reason)) << c.what;
        // Header and entries are both put back, whichever was damaged, so that each case starts
        // from a whole image.
        write_bytes_at(image, sector, header);
        write_bytes_at(image, 2 * sector, entries);
    }
    EXPECT_EQ(list(image).err, "") << "the image is whole again";
}

TEST_F(DrivesPartition, AnMbrDiskFindsAFatLogicalDriveInChainOrder) {
    const std::string image = dir.path() + "/mbr.img";
    make_sparse(image, 32 * 1024 * 1024);
    // Primary Linux, then an extended partition: a Linux logical drive, and
    // the FAT16 one after it.
    partition(image, "label: dos\nstart=2048, size=2048, type=83\nstart=4096, size=57344, type=5\n"
                     "start=6144, size=4096, type=83\nstart=12288, size=40960, type=6\n");
    const std::string volume = format(image, 12288, "20480", {"-F", "16"});
    ASSERT_NE(tool({"minfo", "-i", volume}).find("FAT16"), std::string::npos);
    const std::string root = mdir_listing(volume), sub = mdir_listing(volume, "/SUBDIR");
    ASSERT_EQ(root, "PART     TXT\r\nLONGFI~1 TXT\r\nREADME      \r\n");
    Outcome run = list(image);
    EXPECT_EQ(run.out, session({{"1", root}}));
    EXPECT_EQ(run.err, "");
    // Lower case and no leading backslash: the name is matched without regard to case and taken
    // from the root.
    run = list(image, "subdir");
    EXPECT_EQ(run.out, session({{"1", sub}}));
    EXPECT_EQ(run.err, "");

    // The second extended boot record (where the chain reaches the FAT
    // drive) points back to the first, to itself, or past the disk.
    const uint64_t first_record = 4096 * sector;
    const std::string record = read_bytes(image, first_record, sector);
    // The partition table is at byte 446 with 16-byte entries. An extended boot record's second
    // entry links to the next record; its start, at offset 8, counts from the extended partition
    // at sector 4096.
    const uint64_t second = 4096 + le(record, 446 + 16 + 8, 4);
    ASSERT_EQ(static_cast<uint8_t>(record[446 + 16 + 4]), 5);
    const uint64_t next_entry = second * sector + 446 + 16;
    const std::string next_start = read_bytes(image, next_entry + 8, 4);
    const std::string next_type = read_bytes(image, next_entry + 4, 1);
    const struct {
        const char* what;
        uint64_t start; // relative to the extended partition
        std::string reason;
    } chains[] = {
        {"back to the first", 0, "the extended partition's chain loops"},
        {"to itself", second - 4096, "the extended partition's chain loops"},
        {"past the disk", 1 << 30, "the extended partition's chain leaves the disk"},
    };
    for (const auto& c : chains) {
        // The second record ends the chain, so its link entry needs the extended type 5 before its
        // start counts as a link.
        write_bytes_at(image, next_entry + 4, "\x05");
        write_bytes_at(image, next_entry + 8, le_bytes(c.start, 4) + le_bytes(2048, 4));
        run = list(image);
        // The FAT drive's own entry, in the same record ahead of the bad link, is intact, but a
        // broken chain still gives no drive.
        EXPECT_EQ(run.out, session({{"1", ""}})) << c.what;
        EXPECT_EQ(run.err, line_for(image, c.reason)) << c.what;
    }
    write_bytes_at(image, next_entry + 4, next_type);
    // The four zero bytes clear the size, which the loop had set to 2048.
    write_bytes_at(image, next_entry + 8, next_start + std::string(4, '\0'));
    EXPECT_EQ(list(image).out, session({{"1", root}})) << "the chain is whole again";
}

} // namespace
