// The disk inside a qcow2 file held in memory, versions 2 and 3: clusters
// through the L1 and L2 tables, unallocated and zero clusters, compressed
// clusters, entries past the file or past the L1 table.
#include "dos/host/vdisk/qcow2.h"
#include "tests/dos/host/vdisk/memory_file.h"
#include "tests/dos/host/vdisk/qcow2_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace dos::host;
using namespace vdisk_test;

TEST(Qcow2Disk, ClustersAreFoundThroughTheL1AndL2Tables) {
    for (const uint32_t version : {2u, 3u}) {
        MemoryFile file = qcow2_file(version);
        ASSERT_TRUE(recognises_qcow2(file));
        const ContainerOpen opened = open_qcow2(file);
        ASSERT_TRUE(opened.disk) << opened.refusal;
        ImageReader& disk = *opened.disk;
        EXPECT_EQ(disk.size(), 3 * l2_span);
        EXPECT_EQ(read_text(disk, 0, 6), "zeroth") << version;
        EXPECT_EQ(read_text(disk, cluster - 1, 3), std::string(3, '\0')) << "into unallocated";
        // Version 2 has no zero flag: the cluster is read.
        EXPECT_EQ(read_text(disk, 2 * cluster, 7), version == 3 ? std::string(7, '\0') : "flagged");
        EXPECT_EQ(read_text(disk, 3 * cluster, 12), std::string("compressed!\0", 12));
        EXPECT_EQ(read_text(disk, 4 * cluster - 1, 1), std::string(1, '\0'));
        EXPECT_EQ(read_text(disk, 4 * cluster, 1), "unreadable") << "past the file";
        EXPECT_EQ(read_text(disk, 5 * cluster, 1), "unreadable") << "does not inflate";
        EXPECT_EQ(read_text(disk, l2_span + 5, 10), std::string(10, '\0')) << "no L2 table";
        // Between the two L2 tables and back: neither is taken for the other.
        EXPECT_EQ(read_text(disk, 2 * l2_span, 5), "third");
        EXPECT_EQ(read_text(disk, 3 * cluster + 4, 6), std::string("ressed", 6));
        EXPECT_EQ(read_text(disk, 0, 6), "zeroth");
        EXPECT_EQ(read_text(disk, 2 * l2_span, 5), "third");
        EXPECT_EQ(read_text(disk, 3 * l2_span - 1, 2), "unreadable") << "past the disk";
    }
}

TEST(Qcow2Disk, GuestOffsetsPastTheL1TableAreUnreadable) {
    MemoryFile file = qcow2_file(3, 4 * l2_span);
    const ContainerOpen opened = open_qcow2(file);
    ASSERT_TRUE(opened.disk) << opened.refusal;
    EXPECT_EQ(read_text(*opened.disk, 2 * l2_span, 5), "third");
    EXPECT_EQ(read_text(*opened.disk, 3 * l2_span, 1), "unreadable");
}

TEST(Qcow2Disk, AHugeDiskSizeReadsNoMoreTableThanTheFileHolds) {
    MemoryFile file = qcow2_file(3, ~uint64_t{0});
    file.put_be(36, 0xFFFFFFFF, 4);
    EXPECT_EQ(std::string(open_qcow2(file).refusal), "the qcow2 L1 table lies outside the file");
    file.put_be(36, 3, 4);
    const ContainerOpen opened = open_qcow2(file);
    ASSERT_TRUE(opened.disk);
    EXPECT_EQ(read_text(*opened.disk, 0, 6), "zeroth");
    EXPECT_EQ(read_text(*opened.disk, ~uint64_t{0} - 2, 2), "unreadable");
}

} // namespace
