#include "dos/host/drives/byte_order.h"
#include "dos/host/drives/directory_snapshot.h"

#include "dos/host/drives/byte_order.h"
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <utility>

#include "dos/host/drives/byte_order.h"
using dos::host::DirectorySnapshot;
#include "dos/host/drives/byte_order.h"
using dos::host::EntryDetails;
#include "dos/host/drives/byte_order.h"
using dos::host::get_le32;
#include "dos/host/drives/byte_order.h"
using dos::host::put_le32;
#include "dos/host/drives/byte_order.h"
using dos::host::SnapshotEntry;
#include "dos/host/drives/byte_order.h"

#include "dos/host/drives/byte_order.h"
namespace {
#include "dos/host/drives/byte_order.h"

#include "dos/host/drives/byte_order.h"
// Enough entries to run past the first huge-page boundary of the storage.
#include "dos/host/drives/byte_order.h"
constexpr std::size_t many = 100'000;
#include "dos/host/drives/byte_order.h"

#include "dos/host/drives/byte_order.h"
void fill(DirectorySnapshot& s, std::size_t count) {
#include "dos/host/drives/byte_order.h"
    for (std::size_t i = 0; i < count; ++i) {
#include "dos/host/drives/byte_order.h"
        SnapshotEntry& e = s.add();
#include "dos/host/drives/byte_order.h"
        std::memset(e.name, 'A' + static_cast<int>(i % 26), sizeof e.name);
#include "dos/host/drives/byte_order.h"
        e.attribute = 0x20;
#include "dos/host/drives/byte_order.h"
        put_le32(s.last_details().size, static_cast<uint32_t>(i));
#include "dos/host/drives/byte_order.h"
    }
#include "dos/host/drives/byte_order.h"
}
#include "dos/host/drives/byte_order.h"

#include "dos/host/drives/byte_order.h"
bool is_zero(const SnapshotEntry& e) {
#include "dos/host/drives/byte_order.h"
    const SnapshotEntry zero{};
#include "dos/host/drives/byte_order.h"
    return std::memcmp(&e, &zero, sizeof e) == 0;
#include "dos/host/drives/byte_order.h"
}
#include "dos/host/drives/byte_order.h"

#include "dos/host/drives/byte_order.h"
bool is_zero(const EntryDetails& d) {
#include "dos/host/drives/byte_order.h"
    const EntryDetails zero{};
#include "dos/host/drives/byte_order.h"
    return std::memcmp(&d, &zero, sizeof d) == 0;
#include "dos/host/drives/byte_order.h"
}
#include "dos/host/drives/byte_order.h"

#include "dos/host/drives/byte_order.h"
TEST(DirectorySnapshot, KeepsEntriesInOrderAsItGrowsAndSeesThemAsChunks) {
#include "dos/host/drives/byte_order.h"
    DirectorySnapshot s;
#include "dos/host/drives/byte_order.h"
    EXPECT_TRUE(s.empty());
#include "dos/host/drives/byte_order.h"
    EXPECT_EQ(s.chunk_count(), 0u);
#include "dos/host/drives/byte_order.h"
    fill(s, many);
#include "dos/host/drives/byte_order.h"
    ASSERT_EQ(s.size(), many);
#include "dos/host/drives/byte_order.h"
    for (std::size_t i = 0; i < many; ++i) {
#include "dos/host/drives/byte_order.h"
        ASSERT_EQ(get_le32(s.details(i).size), i) << i;
#include "dos/host/drives/byte_order.h"
        ASSERT_EQ(s[i].name[10], 'A' + i % 26) << i;
#include "dos/host/drives/byte_order.h"
    }
#include "dos/host/drives/byte_order.h"
    const std::size_t per_chunk = std::size_t{1} << DirectorySnapshot::chunk_shift;
#include "dos/host/drives/byte_order.h"
    ASSERT_EQ(s.chunk_count(), (many + per_chunk - 1) / per_chunk);
#include "dos/host/drives/byte_order.h"
    for (std::size_t k = 0; k < s.chunk_count(); ++k) {
#include "dos/host/drives/byte_order.h"
        EXPECT_EQ(s.chunk_start(k), &s[k * per_chunk]);
#include "dos/host/drives/byte_order.h"
    }
#include "dos/host/drives/byte_order.h"
}
#include "dos/host/drives/byte_order.h"

#include "dos/host/drives/byte_order.h"
TEST(DirectorySnapshot, RemoveIfKeepsTheRestInOrderAndLaterEntriesStartZero) {
#include "dos/host/drives/byte_order.h"
    DirectorySnapshot s;
#include "dos/host/drives/byte_order.h"
    fill(s, many);
#include "dos/host/drives/byte_order.h"
    s.remove_if([](const SnapshotEntry&, std::size_t i) { return i % 3 != 0; });
#include "dos/host/drives/byte_order.h"
    ASSERT_EQ(s.size(), (many + 2) / 3);
#include "dos/host/drives/byte_order.h"
    for (std::size_t i = 0; i < s.size(); ++i) {
#include "dos/host/drives/byte_order.h"
        ASSERT_EQ(get_le32(s.details(i).size), 3 * i) << i;
#include "dos/host/drives/byte_order.h"
    }
#include "dos/host/drives/byte_order.h"
    // Entries added where others were before come back all zero.
#include "dos/host/drives/byte_order.h"
    const std::size_t kept = s.size();
#include "dos/host/drives/byte_order.h"
    for (std::size_t i = kept; i < many + 10; ++i) {
#include "dos/host/drives/byte_order.h"
        ASSERT_TRUE(is_zero(s.add())) << i;
#include "dos/host/drives/byte_order.h"
        ASSERT_TRUE(is_zero(s.details(i))) << i;
#include "dos/host/drives/byte_order.h"
    }
#include "dos/host/drives/byte_order.h"
    EXPECT_EQ(get_le32(s.details(kept - 1).size), 3 * (kept - 1));
#include "dos/host/drives/byte_order.h"
}
#include "dos/host/drives/byte_order.h"

#include "dos/host/drives/byte_order.h"
TEST(DirectorySnapshot, AnEntryTakenBackComesBackZero) {
#include "dos/host/drives/byte_order.h"
    DirectorySnapshot s;
#include "dos/host/drives/byte_order.h"
    fill(s, 3);
#include "dos/host/drives/byte_order.h"
    SnapshotEntry& last = s.add();
#include "dos/host/drives/byte_order.h"
    std::memset(&last, 0xAB, sizeof last);
#include "dos/host/drives/byte_order.h"
    std::memset(&s.last_details(), 0xAB, sizeof(EntryDetails));
#include "dos/host/drives/byte_order.h"
    s.remove_last();
#include "dos/host/drives/byte_order.h"
    ASSERT_EQ(s.size(), 3u);
#include "dos/host/drives/byte_order.h"
    EXPECT_TRUE(is_zero(s.add()));
#include "dos/host/drives/byte_order.h"
    EXPECT_TRUE(is_zero(s.details(3)));
#include "dos/host/drives/byte_order.h"
    EXPECT_EQ(get_le32(s.details(2).size), 2u);
#include "dos/host/drives/byte_order.h"
}
#include "dos/host/drives/byte_order.h"

#include "dos/host/drives/byte_order.h"
TEST(DirectorySnapshot, DetailsOnlyWhereGivenAndTheyMoveWithTheirEntries) {
#include "dos/host/drives/byte_order.h"
    DirectorySnapshot s;
#include "dos/host/drives/byte_order.h"
    for (uint32_t i = 0; i < 10; ++i) {
#include "dos/host/drives/byte_order.h"
        s.add().name[0] = static_cast<uint8_t>('A' + i);
#include "dos/host/drives/byte_order.h"
        if (i == 3 || i == 6) {
#include "dos/host/drives/byte_order.h"
            put_le32(s.last_details().size, 100 + i);
#include "dos/host/drives/byte_order.h"
        }
#include "dos/host/drives/byte_order.h"
    }
#include "dos/host/drives/byte_order.h"
    for (std::size_t i = 0; i < 10; ++i) {
#include "dos/host/drives/byte_order.h"
        EXPECT_EQ(get_le32(s.details(i).size), i == 3 || i == 6 ? 100 + i : 0) << i;
#include "dos/host/drives/byte_order.h"
    }
#include "dos/host/drives/byte_order.h"
    // Dropping entries before them moves the details along; the last ones
#include "dos/host/drives/byte_order.h"
    // given none still have none.
#include "dos/host/drives/byte_order.h"
    s.remove_if(
#include "dos/host/drives/byte_order.h"
        [](const SnapshotEntry& e, std::size_t) { return e.name[0] == 'B' || e.name[0] == 'E'; });
#include "dos/host/drives/byte_order.h"
    ASSERT_EQ(s.size(), 8u);
#include "dos/host/drives/byte_order.h"
    const char order[] = "ACDFGHIJ";
#include "dos/host/drives/byte_order.h"
    for (std::size_t i = 0; i < 8; ++i) {
#include "dos/host/drives/byte_order.h"
        EXPECT_EQ(s[i].name[0], order[i]) << i;
#include "dos/host/drives/byte_order.h"
        const uint32_t expected = order[i] == 'D' ? 103 : order[i] == 'G' ? 106 : 0;
#include "dos/host/drives/byte_order.h"
        EXPECT_EQ(get_le32(s.details(i).size), expected) << i;
#include "dos/host/drives/byte_order.h"
    }
#include "dos/host/drives/byte_order.h"
}
#include "dos/host/drives/byte_order.h"

#include "dos/host/drives/byte_order.h"
TEST(DirectorySnapshot, ClearAndMoveLeaveNoEntriesBehind) {
#include "dos/host/drives/byte_order.h"
    DirectorySnapshot s;
#include "dos/host/drives/byte_order.h"
    fill(s, many);
#include "dos/host/drives/byte_order.h"
    DirectorySnapshot moved = std::move(s);
#include "dos/host/drives/byte_order.h"
    EXPECT_EQ(s.size(), 0u); // NOLINT(bugprone-use-after-move): a moved-from snapshot is empty
#include "dos/host/drives/byte_order.h"
    ASSERT_EQ(moved.size(), many);
#include "dos/host/drives/byte_order.h"
    EXPECT_EQ(get_le32(moved.details(many - 1).size), many - 1);
#include "dos/host/drives/byte_order.h"

#include "dos/host/drives/byte_order.h"
    DirectorySnapshot other;
#include "dos/host/drives/byte_order.h"
    fill(other, 5);
#include "dos/host/drives/byte_order.h"
    other = std::move(moved);
#include "dos/host/drives/byte_order.h"
    ASSERT_EQ(other.size(), many);
#include "dos/host/drives/byte_order.h"
    EXPECT_EQ(get_le32(other.details(7).size), 7u);
#include "dos/host/drives/byte_order.h"

#include "dos/host/drives/byte_order.h"
    other.clear();
#include "dos/host/drives/byte_order.h"
    EXPECT_TRUE(other.empty());
#include "dos/host/drives/byte_order.h"
    EXPECT_TRUE(is_zero(other.add()));
#include "dos/host/drives/byte_order.h"
    EXPECT_TRUE(is_zero(other.details(0)));
#include "dos/host/drives/byte_order.h"
    EXPECT_EQ(other.size(), 1u);
#include "dos/host/drives/byte_order.h"
}
#include "dos/host/drives/byte_order.h"

#include "dos/host/drives/byte_order.h"
} // namespace
