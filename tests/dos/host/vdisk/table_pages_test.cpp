// A container's table read an entry at a time: each entry's big-endian
// value, 4 or 8 bytes wide, whatever page it lies in; nothing past the
// table's end or the file's; and a page once read serves the entries after.
#include "dos/host/vdisk/table_pages.h"
#include "tests/dos/host/vdisk/memory_file.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using dos::host::TablePages;
using vdisk_test::MemoryFile;

TEST(TablePages, EachEntryAsStoredAndNothingPastTheTable) {
    for (const int width : {4, 8}) {
        constexpr uint64_t at = 1000;
        constexpr uint64_t entries = 3000; // pages of 4096 bytes, the last one part full
        MemoryFile file(0);
        for (uint64_t i = 0; i < entries; ++i) {
            file.put_be(at + i * static_cast<uint64_t>(width), i * 7 + 0x01020304, width);
        }
        file.put_be(at + entries * static_cast<uint64_t>(width), 0xFFFF, width); // past the table
        TablePages table(file, at, entries, static_cast<uint32_t>(width));
        for (const uint64_t i : {uint64_t{0}, uint64_t{1}, uint64_t{511}, uint64_t{512},
                                 uint64_t{1023}, uint64_t{1024}, entries - 1, uint64_t{5}}) {
            uint64_t value = 0;
            ASSERT_TRUE(table.entry(i, value)) << width << " " << i;
            EXPECT_EQ(value, i * 7 + 0x01020304) << width << " " << i;
        }
        uint64_t value = 0;
        EXPECT_FALSE(table.entry(entries, value)) << width;
        EXPECT_FALSE(table.entry(UINT64_MAX, value)) << width;
    }
}

TEST(TablePages, APageIsReadOnceWhileItIsKept) {
    MemoryFile file(0);
    file.put_be(64 + 8 * 9999, 1, 8);
    TablePages table(file, 64, 10000, 8);
    uint64_t value = 0;
    file.reads = 0;
    for (uint64_t i = 0; i < 512; ++i) {
        ASSERT_TRUE(table.entry(i, value));
    }
    EXPECT_EQ(file.reads, 1);
    // Four pages are kept: going back and forth among them reads nothing.
    for (int round = 0; round < 3; ++round) {
        for (const uint64_t i : {uint64_t{600}, uint64_t{1100}, uint64_t{1600}, uint64_t{0}}) {
            ASSERT_TRUE(table.entry(i, value));
        }
    }
    EXPECT_EQ(file.reads, 4);
    ASSERT_TRUE(table.entry(9999, value));
    EXPECT_EQ(value, 1u);
    EXPECT_EQ(file.reads, 5);
}

TEST(TablePages, AnEntryWhosePageRunsPastTheFileIsNotRead) {
    MemoryFile file(0);
    file.put_be(64, 42, 8);
    // A header's table that claims more entries than the file holds.
    TablePages table(file, 64, 1000, 8);
    uint64_t value = 0;
    EXPECT_FALSE(table.entry(0, value));
    EXPECT_FALSE(table.entry(999, value));
}

} // namespace
