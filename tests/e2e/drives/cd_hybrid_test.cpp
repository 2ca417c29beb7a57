// The order in which an image is taken: a FAT boot sector in the first
// sector makes a FAT volume, then a CD's descriptor in sector 16 a CD,
// then a partition table a partitioned disk. So an ISO that also holds an
// MBR (as bootable ISOs do) reads as the CD, and a FAT volume whose data
// happens to hold a descriptor at sector 16 still as FAT.
#include "tests/e2e/drives/cd_tools.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace fat_tools;
using namespace cd_tools;

TEST(CdHybrid, AnIsoWithAnMbrReadsAsTheCdAndAFatVolumeAsFat) {
    e2e::require_tools({"genisoimage", "isoinfo", "mkfs.fat", "mcopy", "mdir"});
    if (HasFailure() || IsSkipped()) {
        return;
    }
    e2e::TempDir dir;
    const std::string& d = dir.path();
    dir.write_file("tree/CD.TXT", "on the cd");
    dir.write_file("tree/SUB/IN.TXT", "in");
    const std::string iso = d + "/hybrid.iso";
    tool({"genisoimage", "-quiet", "-o", iso, d + "/tree"});
    // An MBR in the system area: one FAT32 partition over the whole image,
    // from sector 0, as isohybrid tools write one.
    const uint64_t sectors = read_bytes(iso).size() / 512;
    write_bytes_at(iso, 446,
                   std::string("\x80\x00\x01\x00\x0C\xFE\xFF\xFF", 8) + le_bytes(0, 4) +
                       le_bytes(sectors, 4));
    write_bytes_at(iso, 510, "\x55\xAA");
    const auto directories = isoinfo_directories(iso);
    for (const auto& [cwd, directory] :
         {std::pair<std::string, std::string>{"", "/"}, {"sub", "/SUB/"}}) {
        const Outcome run = run_drivelist("4\n", {{"DOS_DRIVE_D", iso}, {"DOS_CWD_D", cwd}}, d);
        EXPECT_EQ(run.out, session({{"4", listing_of(directories.at(directory))}})) << cwd;
        EXPECT_EQ(run.err, "") << cwd;
    }

    // A FAT volume, and a CD's descriptor written into its data at
    // sector 16 (byte 32768).
    const std::string fat = make_image(d, "fat.img", {"1440", "-F", "12"});
    dir.write_file("five", "12345");
    tool({"mcopy", "-i", fat, d + "/five", "::FAT.TXT"});
    write_bytes_at(fat, 16 * 2048, read_bytes(iso, 16 * 2048, 2048));
    const Outcome run = run_drivelist("1\n", {{"DOS_DRIVE_A", fat}}, d);
    EXPECT_EQ(run.out, session({{"1", mdir_listing(fat)}}));
    EXPECT_EQ(mdir_listing(fat), "FAT      TXT\r\n");
    EXPECT_EQ(run.err, "");
}

} // namespace
