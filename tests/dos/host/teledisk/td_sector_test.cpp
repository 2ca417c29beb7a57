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
    // Pairs: "ab" 40 times, then "cd" 24 times.
    const std::string pairs =
        std::string("\x01\x28\x00", 3) + "ab" + std::string("\x18\x00", 2) + "cd";
    // Runs: 3 literal bytes, a 2-byte fragment (length 1) 4 times, a 4-byte
    // one (length 2) twice, a 6-byte one (length 3) twice, then 97 literal
    // bytes.
    const std::string runs = std::string("\x02\x00\x03", 3) + "xyz" + std::string("\x01\x04", 2) +
                             "12" + std::string("\x02\x02", 2) + "WXYZ" +
                             std::string("\x03\x02", 2) + "UVWXYZ" + std::string("\x00\x61", 2) +
                             std::string(97, 'q');
    std::string alternating;
    for (int i = 0; i < 40; ++i) {
        alternating += "ab";
    }
    for (int i = 0; i < 24; ++i) {
        alternating += "cd";
    }
    const struct {
        std::string block;
        std::string sector;
    } cases[] = {
        {raw, std::string(128, 'r')},
        {pairs, alternating},
        {runs, "xyz12121212WXYZWXYZUVWXYZUVWXYZ" + std::string(97, 'q')},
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
        std::string("\x01\x3F\x00", 3) + "ab",                 // the pair 63 times only
        std::string("\x01\x41\x00", 3) + "ab",                 // 65 times: past the sector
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
