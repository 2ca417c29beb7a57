#include "dos/host/short_names/lone_keys.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using dos::host::LoneKeys;

// Hashes spread over the whole range, as a table's hashes are.
std::vector<std::size_t> spread_hashes(std::size_t count) {
    std::vector<std::size_t> hashes;
    uint64_t x = 0x9E3779B97F4A7C15;
    for (std::size_t i = 0; i < count; ++i) {
        x = x * 6364136223846793005 + 1442695040888963407;
        hashes.push_back(
            static_cast<std::size_t>(x >> (64 - std::numeric_limits<std::size_t>::digits)));
    }
    return hashes;
}

TEST(LoneKeys, AKeyCountedTwiceIsNeverAloneAndMostKeysCountedOnceAre) {
    // A key counted twice must never be called alone (its names would take
    // the same tail); one counted once may share its slot with another,
    // which only costs time, and with eight slots a key few do.
    const std::vector<std::size_t> hashes = spread_hashes(20000);
    LoneKeys keys(hashes.size() + 100);
    std::size_t new_slots = 0;
    for (const std::size_t h : hashes) {
        new_slots += keys.count(h) ? 1 : 0;
    }
    for (std::size_t i = 0; i < 100; ++i) {
        EXPECT_FALSE(keys.count(hashes[i * 37])) << i;
        EXPECT_FALSE(keys.count(hashes[i * 37])) << i; // a third count stays at two
    }
    std::size_t alone = 0;
    for (std::size_t i = 0; i < hashes.size(); ++i) {
        if (i % 37 == 0 && i / 37 < 100) {
            EXPECT_FALSE(keys.alone(hashes[i])) << i;
        } else {
            alone += keys.alone(hashes[i]) ? 1 : 0;
        }
    }
    EXPECT_GT(new_slots, hashes.size() * 9 / 10);
    EXPECT_GT(alone, (hashes.size() - 100) * 8 / 10);
}

TEST(LoneKeys, TheSmallestAndTheHighestHashesHaveSlotsOfTheirOwn) {
    LoneKeys keys(1);
    constexpr std::size_t highest = std::numeric_limits<std::size_t>::max();
    EXPECT_TRUE(keys.count(0));
    EXPECT_TRUE(keys.count(highest));
    EXPECT_TRUE(keys.alone(0));
    EXPECT_TRUE(keys.alone(highest));
    EXPECT_FALSE(keys.count(highest));
    EXPECT_FALSE(keys.alone(highest));
    EXPECT_TRUE(keys.alone(0));
}

} // namespace
