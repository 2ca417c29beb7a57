// drivelist over the CD image sets of the old Windows burning tools, made
// from ISOs by the writers of disc_images.h: CloneCD sets (the .ccd, and
// the .img alone), Alcohol 120% pairs and Nero images of each chunk kind,
// of 2048-, 2352- and 2448-byte sectors, some with a second, audio track.
// iat finds each ISO in the data file again; every directory lists as
// isoinfo shows it, with the current directory in another case and the
// data file found beside its descriptor in any case of its letters.
#include "tests/e2e/drives/cd_tools.h"
#include "tests/e2e/drives/disc_images.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

using namespace fat_tools;
using namespace cd_tools;
using namespace disc_images;

class DiscSets : public ::testing::Test {
  protected:
    void SetUp() override {
        e2e::require_tools({"genisoimage", "isoinfo", "iat"});
        for (const char* f : {"README.TXT", "lower.txt", "a long file name.text", "SUB/IN.TXT",
                              "SUB/INNER/DEEP.DAT", "longdirectoryname/file.txt"}) {
            dir.write_file(std::string("tree/") + f, "data");
        }
        for (int i = 0; i < 200; ++i) {
            dir.write_file("tree/MANY/FILE" + std::to_string(1000 + i) + ".DAT", "");
        }
        if (!HasFailure() && !IsSkipped()) {
            tool({"genisoimage", "-quiet", "-J", "-o", dir.path() + "/disc.iso",
                  dir.path() + "/tree"});
        }
    }

    // What iat makes of a data file begins with the ISO.
    void expect_iat_finds_iso(const std::string& data, const std::string& iso) {
        const std::string out = dir.path() + "/iat.iso";
        std::remove(out.c_str());
        tool({"iat", data, out});
        EXPECT_EQ(read_bytes(out, 0, iso.size()), iso) << data;
    }

    e2e::TempDir dir;
};

std::string lower_path(const std::string& directory) {
    std::string out;
    for (const char c : directory) {
        out += c == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out.size() > 1 ? out.substr(0, out.size() - 1) : out;
}

TEST_F(DiscSets, EveryDirectoryListsAsIsoinfoShowsItThroughEachSet) {
    if (HasFailure() || IsSkipped()) {
        return;
    }
    const std::string& d = dir.path();
    const std::string iso = read_bytes(d + "/disc.iso");
    const auto sectors = static_cast<uint32_t>(iso.size() / 2048);
    const uint32_t audio = 450;
    const std::string silence(uint64_t{audio} * 2352, '\0');
    // CloneCD: mode 1 with an audio track after it, the .img's name in
    // capitals; mode 2 alone.
    write_file(d + "/game.ccd", ccd_text(1, sectors, audio));
    write_file(d + "/GAME.IMG", sectors_of(iso, 2352) + silence);
    write_file(d + "/mode2.ccd", ccd_text(2, sectors, 0));
    write_file(d + "/mode2.img", raw_sectors(iso, RawKind::mode2_2352));
    // Alcohol: 2352-byte sectors and audio, 2048, 2448 with subchannel.
    write_file(d + "/alcohol.mds", mds_bytes(2352, sectors, audio, "*.mdf"));
    write_file(d + "/Alcohol.MDF", sectors_of(iso, 2352) + silence);
    write_file(d + "/cooked.mds", mds_bytes(2048, sectors, 0, "Named Image.mdf"));
    write_file(d + "/NAMED IMAGE.MDF", iso);
    write_file(d + "/sub.mds", mds_bytes(2448, sectors, 0, "*.mdf"));
    write_file(d + "/sub.mdf", sectors_of(iso, 2448));
    // Nero: each chunk kind.
    const struct {
        const char* name;
        uint32_t stride;
        uint32_t audio;
        NeroChunk chunk;
    } neros[] = {
        {"daox.nrg", 2352, audio, NeroChunk::daox},
        {"daoi.nrg", 2048, 0, NeroChunk::daoi},
        {"etn2.nrg", 2048, audio, NeroChunk::etn2},
        {"etnf.nrg", 2352, 0, NeroChunk::etnf},
    };
    for (const auto& n : neros) {
        write_file(d + "/" + n.name,
                   nrg_bytes(sectors_of(iso, n.stride), n.stride, n.audio, n.chunk));
        expect_iat_finds_iso(d + "/" + n.name, iso);
    }
    for (const char* data : {"/GAME.IMG", "/Alcohol.MDF", "/sub.mdf"}) {
        expect_iat_finds_iso(d + data, iso);
    }
    const std::vector<std::string> drives = {
        d + "/game.ccd", d + "/GAME.IMG", d + "/mode2.ccd", d + "/alcohol.mds", d + "/cooked.mds",
        d + "/sub.mds",  d + "/daox.nrg", d + "/daoi.nrg",  d + "/etn2.nrg",    d + "/etnf.nrg"};
    const auto directories = isoinfo_directories(d + "/disc.iso");
    ASSERT_EQ(directories.size(), 5U);
    for (const auto& [directory, records] : directories) {
        const std::string expected = listing_of(records);
        ASSERT_NE(expected, "") << directory;
        for (const std::string& drive : drives) {
            const Outcome run = run_drivelist(
                "4\n", {{"DOS_DRIVE_D", drive}, {"DOS_CWD_D", lower_path(directory)}}, d);
            EXPECT_EQ(run.out, session({{"4", expected}})) << drive << " " << directory;
            EXPECT_EQ(run.err, "") << drive << " " << directory;
        }
    }
}

TEST_F(DiscSets, EachUnusableSetGivesItsLineAndNoDrive) {
    if (HasFailure() || IsSkipped()) {
        return;
    }
    const std::string& d = dir.path();
    const std::string iso = read_bytes(d + "/disc.iso");
    const auto sectors = static_cast<uint32_t>(iso.size() / 2048);
    write_file(d + "/lost.ccd", ccd_text(1, sectors, 0));
    std::string audio_only = ccd_text(1, sectors, 0);
    audio_only.replace(audio_only.find("MODE=1"), 6, "MODE=0");
    write_file(d + "/audio.ccd", audio_only);
    write_file(d + "/audio.img", sectors_of(iso, 2352));
    write_file(d + "/lost.mds", mds_bytes(2048, sectors, 0, "elsewhere.mdf"));
    std::string dvd_mode = mds_bytes(2352, sectors, 0, "*.mdf");
    dvd_mode[0x70 + 3 * 80] = '\xAD'; // mode 2 form 2: no 2048-byte sectors
    write_file(d + "/form2.mds", dvd_mode);
    write_file(d + "/form2.mdf", sectors_of(iso, 2352));
    std::string nero_mode = nrg_bytes(iso, 2048, 0, NeroChunk::daox);
    nero_mode[iso.size() + 150 * 2048 + 8 + 22 + 14] = '\x08';
    write_file(d + "/mode.nrg", nero_mode);
    write_file(d + "/short.nrg",
               iso + "DAOX" + be_bytes(1000, 4) + "NERO" + be_bytes(iso.size(), 4));
    const struct {
        std::string name;
        std::string reason;
    } cases[] = {
        {d + "/lost.ccd",
         "the descriptor's file lost.img cannot be opened: No such file or directory"},
        {d + "/audio.ccd", "track 1 of the CloneCD sheet is of mode 0, which is not read"},
        {d + "/lost.mds",
         "the descriptor's file elsewhere.mdf cannot be opened: No such file or directory"},
        {d + "/form2.mds", "track 1 of the Alcohol descriptor is of a mode not read"},
        {d + "/mode.nrg", "the Nero image's first data track is of a mode not read"},
        {d + "/short.nrg", "the Nero image's chunks are cut short"},
    };
    const Outcome none = run_drivelist("4\n", {}, d);
    for (const auto& c : cases) {
        const Outcome run = run_drivelist("4\n", {{"DOS_DRIVE_D", c.name}}, d);
        EXPECT_EQ(run.out, none.out) << c.reason;
        EXPECT_EQ(run.err, "drivelist: DOS_DRIVE_D=" + c.name + ": " + c.reason + "\n");
    }
}

} // namespace
