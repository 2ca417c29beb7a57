/*
 * Checks that claiming a tail number for a stem succeeds the first time and fails on every repeat
 * tried here. The tests share no state: each fills its own TailNumbers, first with a dense run,
 * then with scattered numbers, then with many stems.
 */
#include "dos/host/short_names/tail_numbers.h"

#include <gtest/gtest.h>

namespace {

using dos::host::TailNumbers;
using dos::host::TailStem;

// The first character sits in the lowest byte (0x4C is L), so the constants read backwards.
constexpr TailStem longna{0x414E474E4F4C, 0x584554}; // "LONGNA", "TEX"
constexpr TailStem longn{0x4E474E4F4C, 0x584554};    // "LONGN", "TEX"

TEST(TailNumbers, EachNumberOfAStemIsTakenOnce) {
    TailNumbers taken;
    for (uint32_t n = 1; n <= 5000; ++n) {
        ASSERT_TRUE(taken.claim(longna, n)) << n;
    }
    for (uint32_t n = 1; n <= 5000; n += 7) {
        ASSERT_FALSE(taken.claim(longna, n)) << n;
    }
    // Another stem, and the same stem with another extension, start afresh.
    EXPECT_TRUE(taken.claim(longn, 10));
    EXPECT_TRUE(taken.claim(TailStem{longna.name, 0x545854}, 1));
    EXPECT_FALSE(taken.claim(longn, 10));
}

TEST(TailNumbers, NumbersFarApartAndBelowTheFirstAreKeptToo) {
    TailNumbers taken;
    const uint32_t numbers[] = {500000, 3, 999999, 64, 65, 499999, 1, 700000, 128};
    for (uint32_t n : numbers) {
        ASSERT_TRUE(taken.claim(longna, n)) << n;
    }
    // A run that grows across numbers already taken out of turn.
    for (uint32_t n = 1; n <= 3000; ++n) {
        // These are the scattered numbers within 1 to 3000, so the run must be refused exactly
        // there.
        const bool before = n == 1 || n == 3 || n == 64 || n == 65 || n == 128;
        ASSERT_EQ(taken.claim(longna, n), !before) << n;
    }
    for (uint32_t n : numbers) {
        ASSERT_FALSE(taken.claim(longna, n)) << n;
    }
    EXPECT_TRUE(taken.claim(longna, 500001));
}

TEST(TailNumbers, ManyStemsEachWithAFewNumbers) {
    TailNumbers taken;
    for (uint64_t s = 1; s <= 3000; ++s) {
        const TailStem stem{0x41 + (s << 8), 0x545854};
        ASSERT_TRUE(taken.claim(stem, 1)) << s;
        // The + 2 keeps this number off the 1 claimed above: stem 1 gets 39, stem 3000 gets
        // 111002.
        ASSERT_TRUE(taken.claim(stem, static_cast<uint32_t>(s * 37 % 999999 + 2))) << s;
    }
    for (uint64_t s = 1; s <= 3000; ++s) {
        const TailStem stem{0x41 + (s << 8), 0x545854};
        ASSERT_FALSE(taken.claim(stem, 1)) << s;
        ASSERT_FALSE(taken.claim(stem, static_cast<uint32_t>(s * 37 % 999999 + 2))) << s;
    }
}

} // namespace
