/*
 * Exercises DirectorySnapshot as a growing array of entries, each paired by index with its
 * EntryDetails. fill() writes an entry's own index into the size field of its details, so after
 * growth, removal or a move a test can tell whether an entry still has the details it was given.
 * The is_zero overloads compare raw bytes against a value-initialized object. They check the rule
 * that add() hands out a zero entry with zero details, even where older ones stood before.
 */
#include "dos/host/drives/byte_order.h"
#include "dos/host/drives/directory_snapshot.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <utility>

using dos::host::DirectorySnapshot;
using dos::host::EntryDetails;
using dos::host::get_le32;
using dos::host::put_le32;
using dos::host::SnapshotEntry;

namespace {

// Enough entries to run past the first huge-page boundary of the storage.
constexpr std::size_t many = 100'000;

// last_details() belongs to the entry added last, so the size is set after add() and before the
// next one.
void fill(DirectorySnapshot& s, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        SnapshotEntry& e = s.add();
        std::memset(e.name, 'A' + static_cast<int>(i % 26), sizeof e.name);
        e.attribute = 0x20;
        put_le32(s.last_details().size, static_cast<uint32_t>(i));
    }
}

bool is_zero(const SnapshotEntry& e) {
    const SnapshotEntry zero{};
    return std::memcmp(&e, &zero, sizeof e) == 0;
}

bool is_zero(const EntryDetails& d) {
    const EntryDetails zero{};
    return std::memcmp(&d, &zero, sizeof d) == 0;
}

TEST(DirectorySnapshot, KeepsEntriesInOrderAsItGrowsAndSeesThemAsChunks) {
    DirectorySnapshot s;
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(s.chunk_count(), 0u);
    fill(s, many);
    ASSERT_EQ(s.size(), many);
    for (std::size_t i = 0; i < many; ++i) {
        ASSERT_EQ(get_le32(s.details(i).size), i) << i;
        ASSERT_EQ(s[i].name[10], 'A' + i % 26) << i;
    }
    const std::size_t per_chunk = std::size_t{1} << DirectorySnapshot::chunk_shift;
    // The division rounds up, so a partly filled last chunk is counted too.
    ASSERT_EQ(s.chunk_count(), (many + per_chunk - 1) / per_chunk);
    for (std::size_t k = 0; k < s.chunk_count(); ++k) {
        EXPECT_EQ(s.chunk_start(k), &s[k * per_chunk]);
    }
}

TEST(DirectorySnapshot, RemoveIfKeepsTheRestInOrderAndLaterEntriesStartZero) {
    DirectorySnapshot s;
    fill(s, many);
    // The index given to the predicate is the one from before the removal: 0, 3, 6 up to 99999
    // stay, which makes (100000 + 2) / 3 = 33334 entries.
    s.remove_if([](const SnapshotEntry&, std::size_t i) { return i % 3 != 0; });
    ASSERT_EQ(s.size(), (many + 2) / 3);
    for (std::size_t i = 0; i < s.size(); ++i) {
        ASSERT_EQ(get_le32(s.details(i).size), 3 * i) << i;
    }
    // Entries added where others were before come back all zero.
    const std::size_t kept = s.size();
    // Going ten past the old size covers both places used before and places never used.
    for (std::size_t i = kept; i < many + 10; ++i) {
        ASSERT_TRUE(is_zero(s.add())) << i;
        ASSERT_TRUE(is_zero(s.details(i))) << i;
    }
    EXPECT_EQ(get_le32(s.details(kept - 1).size), 3 * (kept - 1));
}

TEST(DirectorySnapshot, AnEntryTakenBackComesBackZero) {
    DirectorySnapshot s;
    fill(s, 3);
    SnapshotEntry& last = s.add();
    // Every byte is made non-zero, so anything left over after remove_last() would show in the
    // next add().
    std::memset(&last, 0xAB, sizeof last);
    std::memset(&s.last_details(), 0xAB, sizeof(EntryDetails));
    s.remove_last();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_TRUE(is_zero(s.add()));
    EXPECT_TRUE(is_zero(s.details(3)));
    EXPECT_EQ(get_le32(s.details(2).size), 2u);
}

TEST(DirectorySnapshot, DetailsOnlyWhereGivenAndTheyMoveWithTheirEntries) {
    DirectorySnapshot s;
    for (uint32_t i = 0; i < 10; ++i) {
        s.add().name[0] = static_cast<uint8_t>('A' + i);
        // Entries 7 to 9 come after the last one given details, yet reading theirs must still give
        // zero.
        if (i == 3 || i == 6) {
            put_le32(s.last_details().size, 100 + i);
        }
    }
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(get_le32(s.details(i).size), i == 3 || i == 6 ? 100 + i : 0) << i;
    }
    // Dropping entries before them moves the details along; the last ones
    // given none still have none.
    s.remove_if(
        [](const SnapshotEntry& e, std::size_t) { return e.name[0] == 'B' || e.name[0] == 'E'; });
    ASSERT_EQ(s.size(), 8u);
    const char order[] = "ACDFGHIJ";
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(s[i].name[0], order[i]) << i;
        // D moves from index 3 to 2 and G from 6 to 4, still carrying 103 and 106.
        const uint32_t expected = order[i] == 'D' ? 103 : order[i] == 'G' ? 106 : 0;
        EXPECT_EQ(get_le32(s.details(i).size), expected) << i;
    }
}

TEST(DirectorySnapshot, ClearAndMoveLeaveNoEntriesBehind) {
    DirectorySnapshot s;
    fill(s, many);
    DirectorySnapshot moved = std::move(s);
    EXPECT_EQ(s.size(), 0u); // NOLINT(bugprone-use-after-move): a moved-from snapshot is empty
    ASSERT_EQ(moved.size(), many);
    EXPECT_EQ(get_le32(moved.details(many - 1).size), many - 1);

    DirectorySnapshot other;
    fill(other, 5);
    // The target already holds five entries. Index 7 lies beyond them, so its value can only have
    // come from the moved snapshot.
    other = std::move(moved);
    ASSERT_EQ(other.size(), many);
    EXPECT_EQ(get_le32(other.details(7).size), 7u);

    other.clear();
    EXPECT_TRUE(other.empty());
    EXPECT_TRUE(is_zero(other.add()));
    EXPECT_TRUE(is_zero(other.details(0)));
    EXPECT_EQ(other.size(), 1u);
}

} // namespace
