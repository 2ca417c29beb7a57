// The sync bytes and ECC that the CD codecs leave out, made again: a cdzl
// CHD whose frames leave them out, each hunk's CRC-16 taken over the
// sectors as restore_sync_and_ecc makes them, is read back by chdman
// (which makes them its own way and checks each hunk's CRC) into the same
// raw sectors, byte for byte; chdman's own CHD of those sectors, where it
// leaves the ECC out itself, lists as the ISO.
#include "dos/host/chd/codecs/cd_ecc.h"
#include "tests/dos/host/chd/chd_writer.h"
#include "tests/e2e/drives/cd_tools.h"

#include <gtest/gtest.h>

namespace {

using namespace fat_tools;
using namespace cd_tools;

constexpr std::size_t frame = 2448;
constexpr std::size_t frames_a_hunk = 8;

// The CHD of raw sectors that leaves each one's sync and ECC out, and the
// sectors as they read back.
std::pair<std::string, std::string> chd_without_ecc(const std::string& raw, const char* type) {
    const std::size_t sectors = raw.size() / 2352;
    const std::size_t padded = (sectors + 3) / 4 * 4;
    const std::size_t hunk_count = (padded + frames_a_hunk - 1) / frames_a_hunk;
    chd_test::ChdLayout c;
    c.codecs = {"cdzl", "", "", ""};
    c.hunk_bytes = frame * frames_a_hunk;
    c.unit_bytes = frame;
    c.logical_bytes = padded * frame;
    c.metadata = {{"CHT2", chd_test::cht2(1, type, sectors)}};
    std::string restored;
    for (std::size_t h = 0; h < hunk_count; ++h) {
        std::string whole;
        std::string kept;
        std::string bitmap(1, '\0');
        for (std::size_t f = 0; f < frames_a_hunk; ++f) {
            const std::size_t n = h * frames_a_hunk + f;
            std::string sector(2352, '\0');
            if (n < sectors) {
                sector = raw.substr(n * 2352, 2352);
                dos::host::chd::restore_sync_and_ecc(reinterpret_cast<uint8_t*>(sector.data()));
                restored += sector;
                bitmap[0] = static_cast<char>(bitmap[0] | (1 << f));
            }
            whole += sector + std::string(96, '\0');
            if (n < sectors) {
                sector.replace(0, 12, std::string(12, '\0'));
                sector.replace(2076, 276, std::string(276, '\0'));
            }
            kept += sector + std::string(96, '\0');
        }
        c.hunks.push_back(
            {0, chd_test::cd_hunk(kept, bitmap, chd_test::deflate_raw), chd_test::crc_of(whole)});
    }
    return {chd_test::write_chd(c), restored};
}

TEST(CdEcc, ChdmanReadsTheSectorsBackAsTheyAreMadeAgain) {
    e2e::require_tools({"chdman", "genisoimage", "isoinfo"});
    if (HasFailure() || IsSkipped()) {
        return;
    }
    e2e::TempDir dir;
    for (int i = 0; i < 200; ++i) {
        dir.write_file("tree/FILE" + std::to_string(i) + ".TXT",
                       std::string(100 + i, 'a' + i % 26));
    }
    dir.write_file("tree/SUB/IN.TXT", "in");
    const std::string iso = dir.path() + "/disc.iso";
    tool({"genisoimage", "-quiet", "-o", iso, dir.path() + "/tree"});
    const std::string bytes = read_bytes(iso);
    const auto directories = isoinfo_directories(iso);
    const struct {
        RawKind kind;
        const char* type;
        const char* cue;
    } kinds[] = {{RawKind::mode1_2352, "MODE1_RAW", "MODE1/2352"},
                 {RawKind::mode2_2352, "MODE2_RAW", "MODE2/2352"}};
    for (const auto& k : kinds) {
        const std::string raw = raw_sectors(bytes, k.kind);
        const auto [chd, restored] = chd_without_ecc(raw, k.type);
        ASSERT_EQ(restored.size(), raw.size());
        ASSERT_NE(restored.substr(16 * 2352 + 2076, 276), std::string(276, '\0'))
            << k.type << ": sector 16 has ECC made";
        const std::string made = dir.path() + "/made.chd";
        write_file(made, chd);
        tool({"chdman", "extractcd", "-f", "-i", made, "-o", dir.path() + "/back.cue", "-ob",
              dir.path() + "/back.bin"});
        EXPECT_TRUE(read_bytes(dir.path() + "/back.bin") == restored) << k.type;

        const std::string again = dir.path() + "/again.chd";
        tool({"chdman", "createcd", "-f", "-c", "cdzl", "-i", dir.path() + "/back.cue", "-o",
              again});
        for (const std::string& image : {made, again}) {
            for (const auto& [directory, records] : directories) {
                std::string cwd = directory.substr(0, directory.size() - 1);
                std::replace(cwd.begin(), cwd.end(), '/', '\\');
                const Outcome run =
                    run_drivelist("4\n", {{"DOS_DRIVE_D", image}, {"DOS_CWD_D", cwd}}, dir.path());
                EXPECT_EQ(run.out, session({{"4", listing_of(records)}})) << k.type << image << cwd;
                EXPECT_EQ(run.err, "") << k.type << image;
            }
        }
    }
}

} // namespace
