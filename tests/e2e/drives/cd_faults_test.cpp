// CD images and cue sheets that cannot be used, and damaged directories:
// each unusable one gives its one line on standard error and the output of
// a drive that is not there; a damaged directory gives a listing that ends,
// holding only records of that directory. Crafted flags (hidden,
// associated, several extents) list as isoinfo shows them by the CD rule.
#include "tests/e2e/drives/cd_tools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace fat_tools;
using namespace cd_tools;

class CdFaults : public ::testing::Test {
  protected:
    void SetUp() override {
        e2e::require_tools({"genisoimage", "isoinfo"});
        for (const char* f : {"ALPHA.TXT", "BETA.TXT", "GAMMA.TXT", "DELTA.TXT", "EPSILON.TXT",
                              "ZETA.TXT", "SUB/IN.TXT", "SUB/INNER/DEEP.DAT"}) {
            dir.write_file(std::string("tree/") + f, "data");
        }
        for (int i = 0; i < 300; ++i) {
            dir.write_file("tree/MANY/FILE" + std::to_string(1000 + i) + ".DAT", "");
        }
        if (!HasFailure() && !IsSkipped()) {
            tool({"genisoimage", "-quiet", "-J", "-o", iso(), dir.path() + "/tree"});
        }
    }

    std::string iso() const { return dir.path() + "/good.iso"; }

    // A copy of the good image, with bytes written at offsets.
    std::string patched(const std::string& name,
                        const std::vector<std::pair<uint64_t, std::string>>& patches,
                        uint64_t keep = UINT64_MAX) const {
        std::string path = dir.path() + "/" + name;
        write_file(path, read_bytes(iso(), 0, keep));
        for (const auto& [offset, bytes] : patches) {
            write_bytes_at(path, offset, bytes);
        }
        return path;
    }

    e2e::TempDir dir;
};

// Both halves of a both-endian 32-bit number.
std::string both_endian(uint32_t v) {
    std::string be = le_bytes(v, 4);
    std::reverse(be.begin(), be.end());
    return le_bytes(v, 4) + be;
}

constexpr uint64_t primary = 16 * 2048;
constexpr uint64_t root_record = primary + 156;

TEST_F(CdFaults, EachUnusableImageOrSheetGivesItsLineAndNoDrive) {
    if (HasFailure() || IsSkipped()) {
        return;
    }
    const std::string& d = dir.path();
    const uint64_t size = read_bytes(iso()).size();
    // Sector 16 a supplementary descriptor, and the image ending there.
    const std::string cut = patched("cut.iso", {{primary, "\x02"}}, 17 * 2048);
    const std::string no_primary = patched("no_primary.iso", {{primary, "\x02"}});
    const std::string root_past =
        patched("root_past.iso", {{root_record + 2, both_endian(size / 2048)}});
    write_file(d + "/short.bin", std::string(10 * 2048, '\0'));
    const struct {
        std::string name;
        std::string sheet; // when the setting is a cue sheet
        std::string reason;
    } cases[] = {
        {cut, "", "the CD image ends before its volume descriptors"},
        {no_primary, "", "the CD image has no primary volume descriptor"},
        {root_past, "", "the CD's root directory lies past the end of the image"},
        {d + "/short.cue", "FILE short.bin BINARY\nTRACK 01 MODE1/2048\nINDEX 01 00:00:00\n",
         "the CD image ends before its volume descriptors"},
        {d + "/missing.cue", "FILE \"gone.bin\" BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\n",
         "the cue sheet's file gone.bin cannot be opened: No such file or directory"},
        {d + "/audio.cue", "FILE \"good.iso\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n",
         "the cue sheet has no data track"},
        {d + "/past.cue", "FILE \"good.iso\" BINARY\nTRACK 01 MODE1/2048\nINDEX 01 70:00:00\n",
         "track 01 starts past the end of its file good.iso"},
        {d + "/mode.cue",
         "FILE \"good.iso\" BINARY\r\nTRACK 01 MODE3/2352\r\nINDEX 01 00:00:00\r\n",
         "line 2 of the cue sheet: unknown track mode MODE3/2352"},
        {d + "/noindex.cue", "FILE \"good.iso\" BINARY\nTRACK 01 MODE1/2048\n",
         "track 01 of the cue sheet has no INDEX 01"},
        {d + "/early.cue", "TRACK 01 MODE1/2048\n",
         "line 1 of the cue sheet: TRACK before any FILE"},
    };
    for (const auto& c : cases) {
        if (!c.sheet.empty()) {
            write_file(c.name, c.sheet);
        }
    }
    const std::string typed = "4\n3\n4\n";
    const Outcome none = run_drivelist(typed, {}, d);
    for (const auto& c : cases) {
        const Outcome run = run_drivelist(typed, {{"DOS_DRIVE_D", c.name}}, d);
        EXPECT_EQ(run.out, none.out) << c.reason;
        EXPECT_EQ(run.err, "drivelist: DOS_DRIVE_D=" + c.name + ": " + c.reason + "\n");
    }
}

TEST_F(CdFaults, ACurrentDirectoryThatIsNotThereGivesTheLinesOfImages) {
    if (HasFailure() || IsSkipped()) {
        return;
    }
    const struct {
        const char* cwd;
        const char* reason;
    } cases[] = {
        {"\\NOPE", "no directory NOPE in \\"},
        {"sub\\inner\\..\\nope", "no directory nope in \\sub"},
        {"alpha.txt", "alpha.txt in \\ is not a directory"},
        {"SUB\\\\INNER", "an empty path component"},
    };
    const Outcome none = run_drivelist("4\n", {}, dir.path());
    for (const auto& c : cases) {
        const Outcome run =
            run_drivelist("4\n", {{"DOS_DRIVE_D", iso()}, {"DOS_CWD_D", c.cwd}}, dir.path());
        EXPECT_EQ(run.out, none.out) << c.cwd;
        EXPECT_EQ(run.err, "drivelist: DOS_CWD_D=" + std::string(c.cwd) + ": " + c.reason + "\n");
    }
}

TEST_F(CdFaults, ADamagedDirectoryListsItsRecordsUpToTheDamage) {
    if (HasFailure() || IsSkipped()) {
        return;
    }
    const auto directories = isoinfo_directories(iso());
    const std::vector<ShownRecord>& root = directories.at("/");
    const std::vector<ShownRecord>& many = directories.at("/MANY/");
    const std::vector<uint64_t> at = record_offsets(iso(), root[0].extent);
    const std::vector<uint64_t> in_many = record_offsets(iso(), many[0].extent);
    ASSERT_EQ(at.size(), root.size());
    ASSERT_EQ(in_many.size(), many.size());
    // The last record of MANY's first sector, made long enough to cross it.
    std::size_t last = 0;
    while (in_many[last + 1] / 2048 == in_many[0] / 2048) {
        ++last;
    }
    const uint64_t crossing = 2048 - in_many[last] % 2048 + 2;
    const std::vector<ShownRecord> root_before(root.begin(), root.begin() + 4);
    const std::vector<ShownRecord> many_before(many.begin(),
                                               many.begin() + static_cast<long>(last));
    const struct {
        const char* name;
        std::vector<std::pair<uint64_t, std::string>> patches;
        const char* cwd;
        std::string lines;
    } cases[] = {
        // The root's size runs past the image: its records, and none of
        // the directories after it.
        {"huge_root.iso", {{root_record + 10, both_endian(0xFFFFF800)}}, "", listing_of(root)},
        {"short_record.iso", {{at[4], std::string(1, '\x21')}}, "", listing_of(root_before)},
        {"long_identifier.iso",
         {{at[4] + 32, std::string(1, '\xF0')}},
         "",
         listing_of(root_before)},
        {"crossing.iso",
         {{in_many[last], std::string(1, static_cast<char>(crossing))}},
         "MANY",
         listing_of(many_before)},
    };
    ASSERT_LT(crossing, 256U);
    for (const auto& c : cases) {
        const std::string image = patched(c.name, c.patches);
        const Outcome run =
            run_drivelist("4\n", {{"DOS_DRIVE_D", image}, {"DOS_CWD_D", c.cwd}}, dir.path());
        EXPECT_EQ(run.out, session({{"4", c.lines}})) << c.name;
        EXPECT_EQ(run.err, "") << c.name;
    }
}

TEST_F(CdFaults, HiddenAssociatedAndMultiExtentRecordsListAsIsoinfoShowsThem) {
    if (HasFailure() || IsSkipped()) {
        return;
    }
    const std::vector<ShownRecord> root = isoinfo_directories(iso()).at("/");
    const std::vector<uint64_t> at = record_offsets(iso(), root[0].extent);
    // In stored order: ., .., ALPHA, BETA, DELTA, EPSILON, GAMMA, MANY, SUB,
    // ZETA. ALPHA made hidden, BETA associated, DELTA the first of a file of
    // three extents whose other records are EPSILON's and GAMMA's.
    ASSERT_EQ(root[2].identifier, "ALPHA.TXT;1");
    const std::string image = patched(
        "flags.iso",
        {{at[2] + 25, "\x01"}, {at[3] + 25, "\x04"}, {at[4] + 25, "\x80"}, {at[5] + 25, "\x80"}});
    const std::vector<ShownRecord> shown = isoinfo_directories(image).at("/");
    ASSERT_EQ(shown[4].flags, 0x80U);
    const std::string expected = listing_of(shown);
    ASSERT_EQ(expected, "DELTA    TXT\r\nZETA     TXT\r\n");
    const Outcome run = run_drivelist("4\n", {{"DOS_DRIVE_D", image}}, dir.path());
    EXPECT_EQ(run.out, session({{"4", expected}}));
    EXPECT_EQ(run.err, "");
}

} // namespace
