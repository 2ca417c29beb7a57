/*
 * Checks that insert adds a key only when it is absent, and otherwise leads to the value already
 * stored, however often the table has grown in between. The tests insert numbered keys, then
 * insert some again with another value: the second half of the returned pair must be false and the
 * first must point to the old value.
 */
#include "dos/host/short_names/hash_table.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

using dos::host::HashTable;
using Key = std::array<uint8_t, 12>;

// Puts n into bytes 1 to 4, lowest byte first, so different numbers give different keys: 256 gives
// 0, 1, 0, 0 after the 'K'.
Key key_of(uint32_t n) {
    Key key{};
    key[0] = 'K';
    for (std::size_t i = 1; i < 5; ++i, n >>= 8) {
        key[i] = static_cast<uint8_t>(n);
    }
    return key;
}

TEST(HashTable, EachKeyGoesInOnceAndKeepsItsValueAsTheTableGrows) {
    // Expecting 10 keys, given 5000: the table grows many times.
    HashTable<Key, uint32_t> table(10);
    for (uint32_t n = 0; n < 5000; ++n) {
        const auto [value, added] = table.insert(key_of(n), n * 3);
        ASSERT_TRUE(added) << n;
        ASSERT_EQ(*value, n * 3) << n;
    }
    for (uint32_t n = 0; n < 5000; n += 7) {
        const auto [value, added] = table.insert(key_of(n), 1);
        ASSERT_FALSE(added) << n;
        ASSERT_EQ(*value, n * 3) << n;
        *value = n;
    }
    EXPECT_EQ(table.size(), 5000u);
    // 14 is a multiple of 7, so the loop overwrote its value through the pointer; 15 was passed
    // over and keeps 15 * 3.
    EXPECT_EQ(*table.insert(key_of(14)).first, 14u);
    EXPECT_EQ(*table.insert(key_of(15)).first, 45u);
}

TEST(HashTable, WithAnUpperCountGrowsOnceStraightToItAndKeepsEveryValue) {
    // Room for 10 keys at first, for 3000 after the first growth: the
    // 3000 keys find the table grown once, the 3001st and more double it.
    HashTable<Key, uint32_t> table(10, 3000);
    const std::size_t first = table.capacity();
    std::size_t grown = first;
    std::size_t growths = 0;
    for (uint32_t n = 0; n < 3000; ++n) {
        ASSERT_TRUE(table.insert(key_of(n), n + 1).second) << n;
        if (table.capacity() != grown) {
            grown = table.capacity();
            ++growths;
        }
    }
    EXPECT_EQ(growths, 1u);
    // At most three quarters full: 3000 keys need a capacity of 4000 or more.
    EXPECT_GE(grown * 3, 3000u * 4);
    for (uint32_t n = 3000; n < 9000; ++n) {
        ASSERT_TRUE(table.insert(key_of(n), n + 1).second) << n;
    }
    EXPECT_GT(table.capacity(), grown);
    for (uint32_t n = 0; n < 9000; n += 11) {
        // No stored value is 0, so an insert that overwrote one would show.
        const auto [value, added] = table.insert(key_of(n), 0);
        ASSERT_FALSE(added) << n;
        ASSERT_EQ(*value, n + 1) << n;
    }
    EXPECT_EQ(table.size(), 9000u);
}

TEST(HashTable, AsASetTellsTheFirstInsertOfAKeyFromTheOthers) {
    HashTable<Key> set(0);
    EXPECT_TRUE(set.insert(key_of(1)).second);
    EXPECT_TRUE(set.insert(key_of(256)).second);
    EXPECT_FALSE(set.insert(key_of(1)).second);
    EXPECT_FALSE(set.insert(key_of(256)).second);
    EXPECT_EQ(set.size(), 2u);
}

} // namespace
