// drivelist over the images DOS read and a strict reader would not: DOS 1.x
// floppies made by mkfs.fat with their layouts, then with their BPB and
// then their whole boot sector cleared; volumes of each FAT type without
// the boot signature; an MBR disk whose FAT volume is in an EFI system
// partition (EFh). Each lists as mdir lists the volume.
#include "tests/e2e/fat_tools.h"

#include <string>
#include <vector>

namespace {

using namespace fat_tools;

class DrivesFloppies : public ::testing::Test {
  protected:
    void SetUp() override {
        e2e::require_tools({"mkfs.fat", "mcopy", "mdir", "sfdisk"});
        // require_tools can skip or fail only from within its own call, so SetUp checks before it
        // goes on.
        if (HasFailure() || IsSkipped()) {
            return;
        }
        dir.write_file("five", "12345");
    }

    // volume is an image path, or a path with "@@" and a byte offset for a partition. The names
    // cover a plain 8+3 name, a long one that becomes ALONGF~1.TXT, and one without an extension.
    void fill(const std::string& volume) {
        for (const char* name : {"COMMAND.COM", "a long file name.txt", "README"}) {
            tool({"mcopy", "-i", volume, dir.path() + "/five", std::string("::") + name});
        }
    }

    Outcome list(const std::string& image) {
        return run_drivelist("1\n", {{"DOS_DRIVE_A", image}}, dir.path());
    }

    e2e::TempDir dir;
};

TEST_F(DrivesFloppies, Dos1DisksListWithoutTheirBpbAndWithoutTheirBootSector) {
    // Media byte F9h stands for both 720 and 1200 KiB, so that byte alone does not settle the
    // layout; the image's size differs.
    const struct {
        const char* media;
        const char* kib;
        const char* sectors_per_cluster;
        const char* root_entries;
        uint64_t fat_sectors;
    } layouts[] = {
        {"0xFE", "160", "1", "64", 1},   {"0xFC", "180", "1", "64", 2},
        {"0xFF", "320", "2", "112", 1},  {"0xFD", "360", "2", "112", 2},
        {"0xF9", "720", "2", "112", 3},  {"0xF9", "1200", "1", "224", 7},
        {"0xF0", "1440", "1", "224", 9},
    };
    for (const auto& l : layouts) {
        std::remove((dir.path() + "/dos1.img").c_str());
        const std::string image =
            make_image(dir.path(), "dos1.img",
                       {l.kib, "-F", "12", "-S", "512", "-R", "1", "-f", "2", "-M", l.media, "-s",
                        l.sectors_per_cluster, "-r", l.root_entries});
        // mkfs.fat works out the FAT's length itself, and the root directory's place depends on
        // it. For 360 KiB, 354 clusters and two reserved entries take 534 bytes at 12 bits each,
        // so 2 sectors.
        ASSERT_EQ(le(read_bytes(image, 0, 512), 22, 2), l.fat_sectors) << l.kib;
        fill(image);
        // Taken while the BPB is still there, then used as the expected listing for both damaged
        // forms.
        const std::string lines = mdir_listing(image);
        ASSERT_EQ(lines, "COMMAND  COM\r\nALONGF~1 TXT\r\nREADME      \r\n");
        // Clears bytes 11 to 61, leaving the jump and OEM name before them and the boot code and
        // signature after them.
        write_bytes_at(image, 11, std::string(62 - 11, '\0'));
        Outcome run = list(image);
        EXPECT_EQ(run.out, session({{"1", lines}})) << l.kib << " KiB without its BPB";
        EXPECT_EQ(run.err, "") << l.kib;
        // Only sector 0 goes: with one reserved sector the first FAT starts at sector 1 and is
        // untouched.
        write_bytes_at(image, 0, std::string(512, '\0'));
        run = list(image);
        EXPECT_EQ(run.out, session({{"1", lines}})) << l.kib << " KiB without its boot sector";
        EXPECT_EQ(run.err, "") << l.kib;
    }
}

TEST_F(DrivesFloppies, VolumesOfEachFatTypeListWithoutTheBootSignature) {
    const std::vector<std::vector<std::string>> formats = {
        {"1440", "-F", "12"}, {"20480", "-F", "16"}, {"44032", "-F", "32", "-s", "1"}};
    for (const auto& format : formats) {
        std::remove((dir.path() + "/unsigned.img").c_str());
        const std::string image = make_image(dir.path(), "unsigned.img", format);
        fill(image);
        // The signature is the sector's last two bytes; the BPB stays whole, so mdir is asked for
        // its listing after this change.
        write_bytes_at(image, 510, std::string(2, '\0'));
        const std::string lines = mdir_listing(image);
        ASSERT_EQ(lines, "COMMAND  COM\r\nALONGF~1 TXT\r\nREADME      \r\n");
        const Outcome run = list(image);
        // format[2] is the FAT width, "12", "16" or "32", which names the failing round.
        EXPECT_EQ(run.out, session({{"1", lines}})) << format[2];
        EXPECT_EQ(run.err, "") << format[2];
    }
}

TEST_F(DrivesFloppies, AnEfiSystemPartitionOfAnMbrDiskIsRead) {
    const std::string image = dir.path() + "/esp.img";
    make_sparse(image, 24 * 1024 * 1024);
    // The partitions end at sectors 6144 and 40960, inside the image's 49152.
    tool({"sfdisk", "--no-reread", "--no-tell-kernel", "-q", image},
         "label: dos\nstart=2048, size=4096, type=83\nstart=8192, size=32768, type=ef\n");
    // A FAT volume in the Linux partition too, which is not of a FAT type.
    tool({"mkfs.fat", "--invariant", "--offset", "2048", "-F", "12", image, "2048"});
    // 16384 KiB fills the partition's 32768 sectors. The volume made before it stays empty, so
    // reading the wrong partition would list no files.
    tool({"mkfs.fat", "--invariant", "--offset", "8192", "-F", "16", image, "16384"});
    const std::string volume = image + "@@" + std::to_string(8192 * 512);
    fill(volume);
    const std::string lines = mdir_listing(volume);
    ASSERT_EQ(lines, "COMMAND  COM\r\nALONGF~1 TXT\r\nREADME      \r\n");
    // Gets the whole disk's path without "@@", so the partition has to be found through the table.
    const Outcome run = list(image);
    EXPECT_EQ(run.out, session({{"1", lines}}));
    EXPECT_EQ(run.err, "");
}

} // namespace
