// A CD track as 2048-byte sectors over plain, raw 2352-byte and 2336-byte
// sectors: finding the layout of a bare image, and reading through it.
#include "dos/host/cdrom/cd_track.h"
#include "tests/dos/host/cdrom/crafted_disc.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using namespace dos::host;
using namespace cd_test;

// The sectors of plain as raw ones: sync and header (mode given) where
// stride is 2352, then filler up to data_at, the data, filler to stride.
std::vector<uint8_t> raw(const std::vector<uint8_t>& plain, uint32_t stride, uint32_t data_at,
                         uint8_t mode, uint64_t lead = 0) {
    std::vector<uint8_t> out(lead, 0xAA);
    for (std::size_t at = 0; at + 2048 <= plain.size(); at += 2048) {
        std::vector<uint8_t> sector(stride, 0xEE);
        if (stride == raw_sector) {
            std::fill(sector.begin(), sector.begin() + 12, 0xFF);
            sector[0] = 0;
            sector[11] = 0;
            sector[15] = mode;
        }
        std::copy(plain.begin() + static_cast<std::ptrdiff_t>(at),
                  plain.begin() + static_cast<std::ptrdiff_t>(at + 2048), sector.begin() + data_at);
        out.insert(out.end(), sector.begin(), sector.end());
    }
    return out;
}

// Every sector of plain numbered in its first bytes, so that reads show
// which sector they reached.
std::vector<uint8_t> numbered_disc() {
    MemoryImage image = disc(24, 2048);
    for (std::size_t s = 0; s < 24; ++s) {
        if (s != 16 && s != 17) {
            std::fill_n(image.bytes.begin() + static_cast<std::ptrdiff_t>(s * 2048), 2048,
                        static_cast<uint8_t>(s));
        }
    }
    return image.bytes;
}

TEST(CdTrack, ABareImageIsFoundByTheDescriptorInSector16) {
    const std::vector<uint8_t> plain = numbered_disc();
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        std::optional<uint32_t> stride;
        uint32_t data_at;
    } cases[] = {
        {"2048-byte sectors", plain, 2048, 0},
        {"raw mode 1", raw(plain, raw_sector, mode1_data, 1), raw_sector, mode1_data},
        {"raw mode 2 form 1", raw(plain, raw_sector, mode2_form1_data, 2), raw_sector,
         mode2_form1_data},
        {"raw, mode 0", raw(plain, raw_sector, mode1_data, 0), std::nullopt, 0},
        {"raw mode 1, data where mode 2 has it", raw(plain, raw_sector, mode2_form1_data, 1),
         std::nullopt, 0},
        {"zeros", std::vector<uint8_t>(plain.size()), std::nullopt, 0},
        {"ending in sector 16", std::vector<uint8_t>(plain.begin(), plain.begin() + 16 * 2048 + 8),
         std::nullopt, 0},
    };
    for (const auto& c : cases) {
        MemoryImage image(c.bytes);
        const std::optional<TrackLayout> layout = probe_track(image);
        ASSERT_EQ(layout.has_value(), c.stride.has_value()) << c.what;
        if (layout) {
            EXPECT_EQ(layout->stride, *c.stride) << c.what;
            EXPECT_EQ(layout->data_at, c.data_at) << c.what;
        }
    }
}

TEST(CdTrack, ReadsCrossSectorsAndStopAtTheTracksEnd) {
    const std::vector<uint8_t> plain = numbered_disc();
    const uint64_t lead = 3 * raw_sector;
    for (const auto& [stride, data_at] : {std::pair<uint32_t, uint32_t>{2048, 0},
                                          {raw_sector, mode1_data},
                                          {raw_sector, mode2_form1_data},
                                          {mode2_sector, mode2_2336_data}}) {
        MemoryImage file(raw(plain, stride, data_at, 1, lead));
        TrackReader track(file, {lead, UINT64_MAX, stride, data_at});
        ASSERT_EQ(track.size(), 24U * 2048) << stride;
        std::vector<uint8_t> out(2048 + 20);
        ASSERT_TRUE(track.read(5 * 2048 + 2038, out.data(), out.size()));
        EXPECT_EQ(out[0], 5);
        EXPECT_EQ(out[9], 5);
        EXPECT_EQ(out[10], 6);
        EXPECT_EQ(out[2057], 6);
        EXPECT_EQ(out[2058], 7);
        EXPECT_FALSE(track.read(23 * 2048 + 1, out.data(), 2048));
        // The next track begins in sector 10.
        TrackReader cut(file, {lead, lead + 10 * uint64_t{stride}, stride, data_at});
        EXPECT_EQ(cut.size(), 10U * 2048);
        // A sector cut short at the file's end is not there.
        MemoryImage shorter(std::vector<uint8_t>(file.bytes.begin(), file.bytes.end() - 1));
        EXPECT_EQ(TrackReader(shorter, {lead, UINT64_MAX, stride, data_at}).size(),
                  (stride == 2048 ? 23U : 24U) * 2048)
            << stride;
    }
    MemoryImage tiny(std::vector<uint8_t>(100));
    EXPECT_EQ(TrackReader(tiny, {200, UINT64_MAX, 2048, 0}).size(), 0U);
}

} // namespace
