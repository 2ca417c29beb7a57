// Drives of cue sheets: the data file found beside the sheet in any case
// of its letters, the sheet read again at every listing, and the faults of
// a sheet whose file cannot be used.
#include "dos/host/cdrom/cue_drive.h"
#include "dos/host/drives/host_files.h"
#include "tests/dos/host/cdrom/crafted_disc.h"
#include "tests/support/run_process.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace dos::host;
using namespace cd_test;

// Checks a drive built on a cue sheet from the file name in the sheet to the directory listing.
// The first test calls the name lookup alone, with paths and no sheet on disk. The fixture's tests
// go the whole way: a sheet is written beside disc.iso, opened as a drive and listed, and either
// the snapshot or the fault is compared. They share one temporary directory, and disc.cue is
// overwritten for each sheet tried.
TEST(CueDrive, TheFileIsFoundBesideTheSheetInAnyCase) {
    e2e::TempDir dir;
    const std::string& d = dir.path();
    dir.write_file("cd/Game.BIN");
    dir.write_file("cd/tracks/Data.bin");
    dir.write_file("other/x.bin");
    // A match keeps the sheet's directory, and any "../" in the name, as written; only the
    // letters' case comes from the disk. An absolute name is not joined to the sheet's directory,
    // and an empty string means nothing was found.
    const struct {
        std::string name;
        std::string found;
    } cases[] = {
        {"Game.BIN", d + "/cd/Game.BIN"},
        {"game.bin", d + "/cd/Game.BIN"},
        {"GAME.BIN", d + "/cd/Game.BIN"},
        {"tracks/DATA.BIN", d + "/cd/tracks/Data.bin"},
        {d + "/other/X.BIN", d + "/other/x.bin"},
        {"../other/x.bin", d + "/cd/../other/x.bin"},
        {"gone.bin", ""},
        {"nodir/game.bin", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(file_beside_sheet(d + "/cd/game.cue", c.name), c.found) << c.name;
    }
}

// A cue sheet drive over a crafted disc with one file, ROOT.TXT.
class CueSheetDrives : public ::testing::Test {
  protected:
    void SetUp() override {
        MemoryImage image = disc(24, 2048);
        // The root's first record, a single zero byte, stands for the directory itself, so a
        // listing holds ROOT.TXT alone.
        put_records(image, uint64_t{root_sector} * 2048,
                    {record({std::string(1, '\0'), 2, root_sector, 2048}), record({"ROOT.TXT;1"})});
        dir.write_file("disc.iso", std::string(image.bytes.begin(), image.bytes.end()));
    }

    // Builds a new drive for each sheet, so nothing carries over from the case before.
    bool list(const std::string& sheet, DirectorySnapshot& s, DriveFault& fault) {
        dir.write_file("disc.cue", sheet);
        const std::string path = dir.path() + "/disc.cue";
        CueSheetDrive drive(dos::host::open_drive_path(path.c_str()).fd, path, DosPath{});
        return drive.read_directory(s, fault);
    }

    e2e::TempDir dir;
};

TEST_F(CueSheetDrives, TheSheetIsReadAgainAtEveryListing) {
    const std::string path = dir.path() + "/disc.cue";
    dir.write_file("disc.cue", "FILE DISC.ISO BINARY\nTRACK 01 MODE1/2048\nINDEX 01 00:00:00\n");
    CueSheetDrive drive(dos::host::open_drive_path(path.c_str()).fd, path, DosPath{});
    DirectorySnapshot s;
    DriveFault fault;
    ASSERT_TRUE(drive.read_directory(s, fault)) << fault.reason;
    ASSERT_EQ(s.size(), 1U);
    EXPECT_EQ(name_of(s, 0), "ROOT    TXT");
    // The same file, rewritten to name a file that is not there.
    dir.write_file("disc.cue", "FILE gone.iso BINARY\nTRACK 01 MODE1/2048\nINDEX 01 00:00:00\n");
    // Same drive object as before: had it kept the first sheet, this listing would succeed.
    DirectorySnapshot again;
    EXPECT_FALSE(drive.read_directory(again, fault));
    EXPECT_EQ(fault.reason,
              "the cue sheet's file gone.iso cannot be opened: No such file or directory");
}

TEST_F(CueSheetDrives, AFileThatCannotBeUsedGivesItsFault) {
    dir.write_file("folder.bin/inside");
    // disc.iso has 24 sectors, 49152 bytes. Frame 32 starts at 32 * 2048 = 65536, past its end.
    // Frame 8 starts inside, but the track's sector 16 would be the file's sector 24, just past
    // the last.
    const struct {
        std::string sheet;
        std::string reason;
    } cases[] = {
        {"FILE folder.bin BINARY\nTRACK 01 MODE1/2048\nINDEX 01 00:00:00\n",
         "the cue sheet's file folder.bin is not a regular file"},
        {"FILE disc.iso BINARY\nTRACK 01 MODE1/2048\nINDEX 01 00:00:32\n",
         "track 01 starts past the end of its file disc.iso"},
        {"FILE disc.iso BINARY\nTRACK 01 MODE1/2048\nINDEX 01 00:00:08\n",
         "the CD image ends before its volume descriptors"},
        {std::string(longest_cue_sheet + 1, ' '), "too large for a cue sheet: more than 1 MiB"},
    };
    for (const auto& c : cases) {
        DirectorySnapshot s;
        DriveFault fault;
        EXPECT_FALSE(list(c.sheet, s, fault)) << c.reason;
        EXPECT_EQ(fault.setting, DriveFault::Setting::drive);
        EXPECT_EQ(fault.reason, c.reason);
    }
}

} // namespace
