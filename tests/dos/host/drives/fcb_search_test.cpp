// The FCB search over a drive table of host directories: what 11h and 12h
// put into the DTA, the pattern, and where a search stands.
#include "dos/dos.h"
#include "dos/fcb.h"
#include "dos/host/drive_kinds/drive_chooser.h"
#include "dos/host/drives/drive_table.h"
#include "dos/host/drives/fcb_search.h"
#include "tests/support/run_process.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using dos::host::DriveTable;
using dos::host::first_match;
using dos::host::next_match;
using dos::host::open_drive;

// The table gets its settings through setting(), which reads this map, so a test that needs other
// drives changes the map before it builds its DriveTable.
std::map<std::string, std::string> settings;

const char* setting(const char* name) {
    const auto it = settings.find(name);
    return it == settings.end() ? nullptr : it->second.c_str();
}

using Fcb = std::array<uint8_t, dos::fcb_size>;
using Dta = std::array<uint8_t, dos::dta_search_size>;

// Byte 0 is the drive, with 0 for the default drive, 1 for A and 3 for C, and the 11 name bytes
// follow. The copy takes exactly 11 characters, so a pattern must be padded with blanks to that
// length.
Fcb fcb_for(uint8_t drive, const char* pattern = "???????????") {
    Fcb fcb{};
    fcb[0] = drive;
    std::copy(pattern, pattern + 11, fcb.begin() + 1);
    return fcb;
}

// Byte 0 of the DTA is the drive, so the name takes bytes 1 to 11.
std::string name_of(const Dta& dta) {
    return std::string(dta.begin() + 1, dta.begin() + 12);
}

class DriveSearch : public ::testing::Test {
  protected:
    // Of these only LETTER.TXT, PAYROLL.DAT and README are to be found on C; the dot file and the
    // sub-directory are there to be left out.
    void SetUp() override {
        dir.write_file("LETTER.TXT", "Dear");
        dir.write_file("PAYROLL.DAT", "123456");
        dir.write_file("README");
        dir.write_file(".hidden");
        std::filesystem::create_directory(dir.path() + "/SUBDIR");
        settings = {{"DOS_DRIVE_C", dir.path()}, {"DOS_DRIVE_A", other.path()}};
        other.write_file("ONLY.A");
    }

    // Every match of one search, as the 11 name bytes.
    std::vector<std::string> search(const DriveTable& table, Fcb fcb) {
        std::vector<std::string> names;
        Dta dta{};
        // The same FCB and DTA go through the whole loop, because next_match gets no table and
        // finds its search again through the FCB. The FCB is this function's own copy, so the
        // caller's stays unstarted.
        for (uint8_t r = first_match(table, fcb.data(), dta.data()); r == dos::search_match;
             r = next_match(fcb.data(), dta.data())) {
            names.push_back(name_of(dta));
        }
        return names;
    }

    // The names of dir's ordinary 8.3 files in the order the host lists them.
    std::vector<std::string> in_directory_order(const std::vector<std::string>& names11) {
        std::vector<std::string> ordered;
        // The host may list files in any order, so the expected order is taken from the host
        // itself. LETTER.TXT becomes "LETTER", blanks up to 8, then "TXT" without its dot; README
        // gets three blanks for its missing extension.
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
            std::string base = e.path().stem().string();
            std::string ext = e.path().extension().string();
            ext = ext.empty() ? "" : ext.substr(1);
            base.resize(8, ' ');
            ext.resize(3, ' ');
            if (std::find(names11.begin(), names11.end(), base + ext) != names11.end()) {
                ordered.push_back(base + ext);
            }
        }
        return ordered;
    }

    e2e::TempDir dir;
    e2e::TempDir other;
};

TEST_F(DriveSearch, FindsTheOrdinaryFilesInDirectoryOrder) {
    const DriveTable table(setting, open_drive);
    const auto expected = in_directory_order({"LETTER  TXT", "PAYROLL DAT", "README     "});
    ASSERT_EQ(expected.size(), 3u);
    EXPECT_EQ(search(table, fcb_for(3)), expected);
    // Drive 0 gives the same files as drive 3, since C is the default drive.
    EXPECT_EQ(search(table, fcb_for(0)), expected);
    EXPECT_EQ(search(table, fcb_for(1)), std::vector<std::string>{"ONLY    A  "});
}

TEST_F(DriveSearch, TheDtaHoldsTheActualDriveAndTheEntry) {
    settings = {{"DOS_DRIVE_C", dir.path()}};
    // With these two gone PAYROLL.DAT is the only match, so the expected DTA does not depend on
    // the host's order and the next call has to end the search.
    std::filesystem::remove(dir.path() + "/LETTER.TXT");
    std::filesystem::remove(dir.path() + "/README");
    const DriveTable table(setting, open_drive);
    Fcb fcb = fcb_for(0);
    Dta dta;
    // The fill differs from the zeros expected below, so a byte that the search leaves unwritten
    // makes the comparison fail.
    dta.fill(0xEE);
    ASSERT_EQ(first_match(table, fcb.data(), dta.data()), dos::search_match);
    Dta expected{};
    expected[0] = 3; // drive byte 0 asked for the default drive, C
    const std::string name = "PAYROLL DAT";
    std::copy(name.begin(), name.end(), expected.begin() + 1);
    // The directory entry starts after the drive byte, hence the 1 added to the attribute's offset
    // within the entry.
    expected[1 + dos::entry_attribute] = dos::attr_archive;
    EXPECT_EQ(dta, expected);
    EXPECT_EQ(next_match(fcb.data(), dta.data()), dos::search_no_match);
}

TEST_F(DriveSearch, ThePatternIsHonoured) {
    const DriveTable table(setting, open_drive);
    const struct {
        const char* pattern;
        std::vector<std::string> expected;
    } cases[] = {
        {"????????TXT", {"LETTER  TXT"}},
        {"P??????????", {"PAYROLL DAT"}},
        {"README     ", {"README     "}},
        {"README?????", {"README     "}},
        {"LETTER  ???", {"LETTER  TXT"}},
        {"LETTER     ", {}},
        {"letter  txt", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(search(table, fcb_for(3, c.pattern)), c.expected) << c.pattern;
    }
}

TEST_F(DriveSearch, DrivesThatDoNotExistFindNothing) {
    settings = {{"DOS_DRIVE_C", dir.path()},
                {"DOS_DRIVE_D", ""},
                {"DOS_DRIVE_E", dir.path() + "/missing"},
                {"DOS_DRIVE_F", dir.path() + "/README"}}; // not a disk image
    const DriveTable table(setting, open_drive);
    // B has no setting, 4 to 6 are the three unusable ones D, E and F, 26 is Z without a setting,
    // and the higher numbers lie past the last drive letter.
    for (uint8_t drive : {2, 4, 5, 6, 26, 27, 63, 200, 254, 255}) {
        EXPECT_TRUE(search(table, fcb_for(drive)).empty()) << int(drive);
    }
    // An extended FCB (FFh first) whose drive byte is a "?" names no drive.
    Fcb extended = fcb_for(0xFF);
    // In an extended FCB the drive byte follows a seven-byte prefix, so it is byte 7 rather than
    // byte 0.
    extended[7] = '?';
    EXPECT_TRUE(search(table, extended).empty());
}

TEST_F(DriveSearch, EverySearchForFirstStartsAfresh) {
    const DriveTable table(setting, open_drive);
    Fcb fcb = fcb_for(3);
    Dta dta{};
    ASSERT_EQ(first_match(table, fcb.data(), dta.data()), dos::search_match);
    const std::string first = name_of(dta);
    ASSERT_EQ(next_match(fcb.data(), dta.data()), dos::search_match);
    // Starting again with an FCB in the middle of its search goes back to the first match.
    ASSERT_EQ(first_match(table, fcb.data(), dta.data()), dos::search_match);
    EXPECT_EQ(name_of(dta), first);
    // A file made after the first search shows in the next one only.
    dir.write_file("LATER.TXT");
    std::vector<std::string> seen;
    while (next_match(fcb.data(), dta.data()) == dos::search_match) {
        seen.push_back(name_of(dta));
    }
    // Two of the three files are left after the first match. LATER.TXT is not among them, because
    // the running search keeps to the entries it started with.
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(search(table, fcb_for(3)).size(), 4u);
}

// One search runs at a time, and next_match answers only to the FCB that first_match marked for
// it. An FCB that was never started has only zeros after its pattern and finds nothing.
TEST_F(DriveSearch, SearchForNextNeedsTheFcbOfTheRunningSearch) {
    const DriveTable table(setting, open_drive);
    Dta dta{};
    Fcb never_started = fcb_for(3);
    EXPECT_EQ(next_match(never_started.data(), dta.data()), dos::search_no_match);

    Fcb older = fcb_for(3);
    Fcb newer = fcb_for(3);
    // Both FCBs hold the same drive and pattern, so only what first_match wrote into them tells
    // them apart. Starting the newer search ends the older one.
    ASSERT_EQ(first_match(table, older.data(), dta.data()), dos::search_match);
    ASSERT_EQ(first_match(table, newer.data(), dta.data()), dos::search_match);
    EXPECT_EQ(next_match(older.data(), dta.data()), dos::search_no_match);
    EXPECT_EQ(next_match(newer.data(), dta.data()), dos::search_match);

    Fcb damaged = newer;
    // The XOR changes every byte of the area that DOS keeps for itself and leaves the bytes before
    // it alone, so the FCB no longer names the running search.
    for (int i = dos::fcb_dos_area; i < dos::fcb_size; ++i) {
        damaged[i] ^= 0x5A;
    }
    EXPECT_EQ(next_match(damaged.data(), dta.data()), dos::search_no_match);

    // Once a search has run out it stays out.
    while (next_match(newer.data(), dta.data()) == dos::search_match) {
    }
    EXPECT_EQ(next_match(newer.data(), dta.data()), dos::search_no_match);
}

TEST_F(DriveSearch, AVanishedDirectoryFindsNothing) {
    const DriveTable table(setting, open_drive);
    // This first search shows that the drive works. The same table then finds nothing, so the
    // directory is read anew for each search rather than kept by the table.
    ASSERT_EQ(search(table, fcb_for(1)).size(), 1u);
    std::filesystem::remove_all(other.path());
    EXPECT_TRUE(search(table, fcb_for(1)).empty());
    std::filesystem::create_directory(other.path()); // for the TempDir to remove
}

TEST_F(DriveSearch, WithoutADtaNothingIsFound) {
    const DriveTable table(setting, open_drive);
    Fcb fcb = fcb_for(3);
    EXPECT_EQ(first_match(table, fcb.data(), nullptr), dos::search_no_match);
}

TEST_F(DriveSearch, DriveCIsTheCurrentDirectoryUnlessSet) {
    settings.clear();
    const std::filesystem::path was = std::filesystem::current_path();
    // The current directory belongs to the whole process, so it is put back right after the table
    // is built. The search below still finds ONLY.A, which means the table settles C's directory
    // when it is built, not when it is searched.
    std::filesystem::current_path(other.path());
    const DriveTable table(setting, open_drive);
    std::filesystem::current_path(was);
    EXPECT_EQ(search(table, fcb_for(0)), std::vector<std::string>{"ONLY    A  "});
    EXPECT_TRUE(search(table, fcb_for(1)).empty());
}

// An empty value is not the same as no value: without DOS_DRIVE_C the drive falls back to the
// current directory, while "" takes it away. The default drive then finds nothing either.
TEST_F(DriveSearch, AnEmptySettingLeavesNoDriveC) {
    settings = {{"DOS_DRIVE_C", ""}};
    const DriveTable table(setting, open_drive);
    EXPECT_TRUE(search(table, fcb_for(0)).empty());
    EXPECT_TRUE(search(table, fcb_for(3)).empty());
}

} // namespace
