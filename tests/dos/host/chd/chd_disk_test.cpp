// The hunks of a CHD read through its map: a hunk whose bytes fail their
// CRC-16 cannot be read and a directory listing that reaches it ends
// there, while the hunks around it read; the CRC-16 itself (CCITT, from
// FFFFh) on its check string.
#include "dos/host/chd/chd.h"
#include "dos/host/chd/chd_crc16.h"
#include "dos/host/drives/host_files.h"
#include "tests/dos/host/chd/chd_writer.h"
#include "tests/e2e/drives/cd_tools.h"

#include <gtest/gtest.h>

namespace {

using namespace fat_tools;
using cd_tools::write_file;

TEST(ChdCrc16, GivesTheCheckValueOfTheCcittCrc) {
    const std::string check = "123456789";
    EXPECT_EQ(chd_test::crc_of(check), 0x29B1);
    EXPECT_EQ(dos::host::chd::crc16(reinterpret_cast<const uint8_t*>(check.data()) + 4, 5,
                                    chd_test::crc_of("1234")),
              0x29B1);
}

// Reads in an order of their own (runs forward, jumps back and ahead,
// pieces across hunks) give the volume's bytes: the cache and the hunks
// read ahead never give one hunk's bytes for another.
TEST(ChdDisk, ReadsInAnyOrderGiveTheVolumesBytes) {
    e2e::require_tools({"mkfs.fat", "mcopy"});
    if (HasFailure() || IsSkipped()) {
        return;
    }
    e2e::TempDir dir;
    const std::string image = make_image(dir.path(), "fat16.img", {"16384", "-F", "16"});
    std::string content;
    for (int i = 0; i < 300000; ++i) {
        content += static_cast<char>((i * 2654435761U) >> 24);
    }
    dir.write_file("content", content);
    tool({"mcopy", "-i", image, dir.path() + "/content", "::CONTENT.BIN"});
    const std::string volume = read_bytes(image);
    chd_test::ChdLayout c;
    c.codecs = {"zlib", "", "", ""};
    c.logical_bytes = volume.size();
    for (std::size_t at = 0; at < volume.size(); at += c.hunk_bytes) {
        const std::string hunk = volume.substr(at, c.hunk_bytes);
        c.hunks.push_back({0, chd_test::deflate_raw(hunk), chd_test::crc_of(hunk)});
    }
    const std::string path = dir.path() + "/disk.chd";
    write_file(path, chd_test::write_chd(c));
    dos::host::ImageFileOpen file = dos::host::open_image_file(path);
    ASSERT_TRUE(file.file);
    const dos::host::ChdOpen opened = dos::host::open_chd(*file.file, path);
    ASSERT_TRUE(opened.disk) << opened.refusal;
    uint32_t state = 12345;
    const auto next = [&state](uint32_t below) {
        state = state * 1103515245U + 12345U;
        return (state >> 8) % below;
    };
    std::string piece;
    uint64_t at = 0;
    for (int n = 0; n < 3000; ++n) {
        // Mostly the next piece, sometimes a jump anywhere.
        at = next(8) == 0 ? next(static_cast<uint32_t>(volume.size())) : at + 2048;
        const std::size_t length = 1 + next(9000);
        if (at + length > volume.size()) {
            at = 0;
        }
        piece.assign(length, '\0');
        ASSERT_TRUE(opened.disk->read(at, reinterpret_cast<uint8_t*>(piece.data()), length)) << at;
        ASSERT_TRUE(piece == volume.substr(at, length)) << at << " " << length;
    }
}

TEST(ChdDisk, AHunkFailingItsCrcEndsTheListingThere) {
    e2e::require_tools({"mkfs.fat", "mcopy", "mdir"});
    if (HasFailure() || IsSkipped()) {
        return;
    }
    e2e::TempDir dir;
    const std::string image = make_image(dir.path(), "fat32.img", {"40960", "-F", "32", "-s", "1"});
    dir.write_file("five", "12345");
    std::vector<std::string> words = {"mcopy", "-i", image};
    for (int i = 0; i < 200; ++i) {
        words.push_back(dir.path() + "/F" + std::to_string(i) + ".TXT");
        dir.write_file("F" + std::to_string(i) + ".TXT", "12345");
    }
    words.emplace_back("::");
    tool(words);
    std::string volume = read_bytes(image);
    // The hunk that holds the root directory's third cluster (of 512
    // bytes), found through the FAT.
    const uint64_t fat = le(volume, 14, 2) * 512;
    const uint64_t data = fat + le(volume, 16, 1) * le(volume, 36, 4) * 512;
    uint64_t cluster = le(volume, 44, 4);
    for (int n = 0; n < 2; ++n) {
        cluster = le(volume, fat + 4 * cluster, 4) & 0x0FFFFFFF;
        ASSERT_LT(cluster, 0x0FFFFFF8U);
    }
    chd_test::ChdLayout c;
    c.codecs = {"zlib", "", "", ""};
    c.logical_bytes = volume.size();
    const uint64_t bad = (data + (cluster - 2) * 512) / c.hunk_bytes;
    for (std::size_t at = 0; at < volume.size(); at += c.hunk_bytes) {
        const std::string hunk = volume.substr(at, c.hunk_bytes);
        const uint16_t crc = chd_test::crc_of(hunk);
        c.hunks.push_back({0, chd_test::deflate_raw(hunk),
                           static_cast<uint16_t>(at / c.hunk_bytes == bad ? crc ^ 0x0100 : crc)});
    }
    const std::string path = dir.path() + "/bad.chd";
    write_file(path, chd_test::write_chd(c));

    dos::host::ImageFileOpen file = dos::host::open_image_file(path);
    ASSERT_TRUE(file.file);
    const dos::host::ChdOpen opened = dos::host::open_chd(*file.file, path);
    ASSERT_TRUE(opened.disk) << opened.refusal;
    std::string piece(512, '\0');
    auto* out = reinterpret_cast<uint8_t*>(piece.data());
    EXPECT_FALSE(opened.disk->read(bad * c.hunk_bytes + 100, out, 10));
    EXPECT_TRUE(opened.disk->read((bad - 1) * c.hunk_bytes, out, piece.size()));
    EXPECT_EQ(piece, volume.substr((bad - 1) * c.hunk_bytes, 512));
    EXPECT_TRUE(opened.disk->read((bad + 1) * c.hunk_bytes, out, piece.size()));
    EXPECT_EQ(piece, volume.substr((bad + 1) * c.hunk_bytes, 512));

    // mdir over the volume with that hunk zeroed: the root's entries end
    // at its third cluster.
    volume.replace(bad * c.hunk_bytes, c.hunk_bytes, std::string(c.hunk_bytes, '\0'));
    write_file(image, volume);
    const std::string shown = mdir_listing(image);
    ASSERT_NE(shown, "");
    ASSERT_LT(std::count(shown.begin(), shown.end(), '\n'), 200);
    const Outcome run = run_drivelist("4\n", {{"DOS_DRIVE_D", path}}, dir.path());
    EXPECT_EQ(run.out, session({{"4", shown}}));
    EXPECT_EQ(run.err, "");
}

} // namespace
