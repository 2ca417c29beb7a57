// zstd and cdzs hunks, which chdman does not write: CHDs made here from a
// FAT16 volume (mkfs.fat, mtools) and an ISO (genisoimage) with libzstd's
// frames read back byte for byte and list as mdir and isoinfo show the
// sources.
#include "dos/host/chd/chd.h"
#include "dos/host/drives/host_files.h"
#include "tests/dos/host/chd/chd_writer.h"
#include "tests/e2e/drives/cd_tools.h"

#include <gtest/gtest.h>
#include <zstd.h>

namespace {

using namespace fat_tools;
using namespace cd_tools;

// Compresses into a buffer of the largest size a frame can need, then cuts it to the size made. It
// is also the compress function given to cd_hunk. The check is an EXPECT because an ASSERT cannot
// stand in a function that returns a value.
std::string zstd_frame(const std::string& bytes) {
    std::string out(ZSTD_compressBound(bytes.size()), '\0');
    const std::size_t n = ZSTD_compress(out.data(), out.size(), bytes.data(), bytes.size(), 3);
    EXPECT_EQ(ZSTD_isError(n), 0U);
    out.resize(n);
    return out;
}

// Checks the CHD twice: its bytes through open_chd against the volume, then drivelist's listing of
// it against mdir's of the source image.
TEST(ZstdCodec, AHardDiskOfZstdHunksReadsAsItsVolume) {
    e2e::require_tools({"mkfs.fat", "mcopy", "mdir"});
    // A failure or skip raised inside require_tools returns only from that function, so the test
    // has to leave by itself.
    if (HasFailure() || IsSkipped()) {
        return;
    }
    e2e::TempDir dir;
    const std::string image = make_image(dir.path(), "fat16.img", {"16384", "-F", "16"});
    // Sizes run from 0 to 59 * 900 = 53100 bytes, so the volume holds an empty file as well as
    // files longer than a hunk.
    for (int i = 0; i < 60; ++i) {
        dir.write_file("f" + std::to_string(i), std::string(900 * i, 'z'));
        tool({"mcopy", "-i", image, dir.path() + "/f" + std::to_string(i),
              "::long file " + std::to_string(i) + ".txt"});
    }
    const std::string volume = read_bytes(image);
    chd_test::ChdLayout c;
    c.codecs = {"zstd", "", "", ""};
    c.logical_bytes = volume.size();
    for (std::size_t at = 0; at < volume.size(); at += c.hunk_bytes) {
        const std::string hunk = volume.substr(at, c.hunk_bytes);
        // Every seventh hunk kept as it is.
        const bool stored = (at / c.hunk_bytes) % 7 == 3;
        // Kind 4 is stored and kind 0 is the first codec, zstd. Hunks 3, 10, 17 and so on are
        // stored. The CRC is of the uncompressed bytes in both kinds.
        c.hunks.push_back({static_cast<uint8_t>(stored ? 4 : 0), stored ? hunk : zstd_frame(hunk),
                           chd_test::crc_of(hunk)});
    }
    const std::string path = dir.path() + "/zstd.chd";
    write_file(path, chd_test::write_chd(c));

    dos::host::ImageFileOpen file = dos::host::open_image_file(path);
    ASSERT_TRUE(file.file);
    const dos::host::ChdOpen opened = dos::host::open_chd(*file.file, path);
    ASSERT_TRUE(opened.disk) << opened.refusal;
    // No CD track entry was written, so the CHD has to open as a hard disk.
    EXPECT_FALSE(opened.cd_track);
    std::string back(volume.size(), '\0');
    // One read over the whole volume, which crosses from compressed hunks to stored ones and back.
    ASSERT_TRUE(opened.disk->read(0, reinterpret_cast<uint8_t*>(back.data()), back.size()));
    EXPECT_TRUE(back == volume);
    const Outcome run = run_drivelist("4\n", {{"DOS_DRIVE_D", path}}, dir.path());
    EXPECT_EQ(run.out, session({{"4", mdir_listing(image)}}));
    EXPECT_EQ(run.err, "");
}

TEST(ZstdCodec, ACdOfCdzsHunksListsEveryDirectoryAsTheIso) {
    e2e::require_tools({"genisoimage", "isoinfo"});
    if (HasFailure() || IsSkipped()) {
        return;
    }
    e2e::TempDir dir;
    // A directory record takes 33 bytes and its name, so 400 of them fill more than the 16384
    // bytes of directory data that one hunk of 8 frames holds.
    for (int i = 0; i < 400; ++i) {
        dir.write_file("tree/MANY/NAME" + std::to_string(i) + ".DAT", "");
    }
    dir.write_file("tree/SUB/IN.TXT", "in");
    const std::string iso = dir.path() + "/disc.iso";
    tool({"genisoimage", "-quiet", "-o", iso, dir.path() + "/tree"});
    const std::string bytes = read_bytes(iso);
    // A plain ISO's sectors as chdman keeps them: 2048 bytes at the start
    // of each frame, the track padded to 4 frames.
    const std::size_t sectors = bytes.size() / 2048;
    std::string frames;
    for (std::size_t n = 0; n < (sectors + 3) / 4 * 4; ++n) {
        frames += (n < sectors ? bytes.substr(n * 2048, 2048) : std::string(2048, '\0')) +
                  std::string(400, '\0');
    }
    chd_test::ChdLayout c;
    c.codecs = {"cdzs", "", "", ""};
    c.hunk_bytes = 8 * 2448;
    c.unit_bytes = 2448;
    // Taken before frames is filled up to whole hunks below: with 180 frames the logical size
    // stays 180 frames, while 23 hunks hold 184.
    c.logical_bytes = frames.size();
    c.metadata = {{"CHT2", chd_test::cht2(1, "MODE1", sectors)}};
    frames.resize((frames.size() + c.hunk_bytes - 1) / c.hunk_bytes * c.hunk_bytes, '\0');
    for (std::size_t at = 0; at < frames.size(); at += c.hunk_bytes) {
        const std::string hunk = frames.substr(at, c.hunk_bytes);
        // One bitmap byte covers the hunk's 8 frames. No bit is set, as sectors of 2048 bytes have
        // no sync or ECC to leave out.
        c.hunks.push_back(
            {0, chd_test::cd_hunk(hunk, std::string(1, '\0'), zstd_frame), chd_test::crc_of(hunk)});
    }
    const std::string path = dir.path() + "/cdzs.chd";
    write_file(path, chd_test::write_chd(c));
    const auto directories = isoinfo_directories(iso);
    // The root, MANY and SUB.
    ASSERT_EQ(directories.size(), 3U);
    for (const auto& [directory, records] : directories) {
        // The last character, the closing slash, is dropped and the others are turned round:
        // /MANY/ gives \MANY, and the root gives an empty string.
        std::string cwd = directory.substr(0, directory.size() - 1);
        std::replace(cwd.begin(), cwd.end(), '/', '\\');
        const Outcome run =
            run_drivelist("4\n", {{"DOS_DRIVE_D", path}, {"DOS_CWD_D", cwd}}, dir.path());
        EXPECT_EQ(run.out, session({{"4", listing_of(records)}})) << cwd;
        EXPECT_EQ(run.err, "") << cwd;
    }
}

} // namespace
