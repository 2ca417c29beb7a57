#include "dos/host/teledisk/td_sector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dos::host::td::decode_sector;

bool decoded(const std::string& block, uint32_t size, std::string& out) {
    std::vector<uint8_t> bytes;
    const bool ok =
        decode_sector(reinterpret_cast<const uint8_t*>(block.data()), block.size(), size, bytes);
    out.assign(bytes.begin(), bytes.end());
    return ok;
}

TEST(TelediskSector, EachEncodingDecodesToTheSector) {
    const std::string raw = std::string(1, '\0') + std::string(128, 'r');
    const std::string pair = std::string("\x01\x40\x00", 3) + "ab";
    // Runs: 3 literal bytes, a 2-byte fragment 4 times, a 4-byte one
    // (type 2) 2 times, then 109 literal bytes.
    const std::string runs = std::string("\x02\x00\x03", 3) + "xyz" + std::string("\x01\x04", 2) +
                             "12" + std::string("\x02\x02", 2) + "WXYZ" +
                             std::string("\x00\x6D", 2) + std::string(109, 'q');
    const struct {
        std::string block;
        std::string sector;
    } cases[] = {
        {raw, std::string(128, 'r')},
        {pair,
         [] {
             std::string s;
             for (int i = 0; i < 64; ++i) {
                 s += "ab";
             }
             return s;
         }()},
        {runs, "xyz12121212WXYZWXYZ" + std::string(109, 'q')},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_TRUE(decoded(c.block, 128, out)) << int{c.block[0]};
        EXPECT_EQ(out, c.sector) << int{c.block[0]};
    }
}

TEST(TelediskSector, DataThatDoesNotMakeExactlyTheSectorIsRefused) {
    const std::string blocks[] = {
        "",                                                    // no encoding byte
        std::string(1, '\0') + std::string(127, 'r'),          // raw, one short
        std::string("\x01\x3F\x00", 3) + "ab",                 // the pair 63 times
        std::string("\x02\x00\x05", 3) + "abc",                // literal cut short
        std::string("\x02\x01\x41", 3) + "ab",                 // 65 x 2 bytes: past the sector
        std::string("\x02\x00\x10", 3) + std::string(16, 'a'), // runs end short
        std::string("\x03", 1) + std::string(128, 'r'),        // no such encoding
    };
    for (const std::string& block : blocks) {
        std::string out;
        EXPECT_FALSE(decoded(block, 128, out)) << block.size();
    }
}

} // namespace
