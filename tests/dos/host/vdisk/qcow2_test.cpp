// qcow2 containers held in memory, versions 2 and 3: clusters through the
// L1 and L2 tables, unallocated and zero clusters, compressed clusters,
// entries past the file, and each refusal.
#include "dos/host/vdisk/qcow2.h"
#include "tests/dos/host/vdisk/memory_file.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <string>

namespace {

using namespace dos::host;
using namespace vdisk_test;

constexpr uint64_t cluster = 512; // cluster bits 9: an L2 table maps 64 clusters
constexpr uint64_t l2_span = 64 * cluster;
constexpr uint64_t standard = uint64_t{1} << 63; // the "copied" flag, ignored when read
constexpr uint64_t compressed = uint64_t{1} << 62;

// Raw deflate data of a whole cluster that begins with text.
std::string deflated_cluster(const std::string& text) {
    std::string plain = text + std::string(cluster - text.size(), '\0');
    std::string out(1024, '\0');
    z_stream s{};
    deflateInit2(&s, 9, Z_DEFLATED, -12, 8, Z_DEFAULT_STRATEGY);
    s.next_in = reinterpret_cast<Bytef*>(plain.data());
    s.avail_in = static_cast<uInt>(plain.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

// Host clusters: 0 the header, 1 the L1 table, 2 and 6 L2 tables, 3 "zeroth",
// 4 "flagged", 5 compressed data (at byte 100 of it), 7 "third". Guest
// clusters: 0 standard, 1 unallocated, 2 the zero flag over cluster 4,
// 3 compressed, 4 past the file, 5 compressed but damaged; the second L2
// span unallocated; cluster 128 (the third span) standard.
MemoryFile qcow2_file(uint32_t version, uint64_t disk_size = 3 * l2_span) {
    MemoryFile f(8 * cluster);
    f.put(0, "QFI\xFB");
    f.put_be(4, version, 4);
    f.put_be(20, 9, 4);
    f.put_be(24, disk_size, 8);
    f.put_be(36, 3, 4);
    f.put_be(40, cluster, 8);
    if (version == 3) {
        f.put_be(100, 104, 4);
    }
    f.put_be(cluster, standard | 2 * cluster, 8);
    f.put_be(cluster + 16, standard | 6 * cluster, 8);
    const std::string packed = deflated_cluster("compressed!");
    // 61 bits of host offset, then one bit: a second sector or not.
    const uint64_t entries[] = {standard | 3 * cluster,
                                0,
                                4 * cluster | 1,
                                compressed | (5 * cluster + 100),
                                standard | 0x100000 * cluster,
                                compressed | (4 * cluster)};
    for (uint64_t i = 0; i < 6; ++i) {
        f.put_be(2 * cluster + 8 * i, entries[i], 8);
    }
    f.put_be(6 * cluster, standard | 7 * cluster, 8);
    f.put(3 * cluster, "zeroth");
    f.put(4 * cluster, "flagged");
    f.put(5 * cluster + 100, packed);
    f.put(7 * cluster, "third");
    return f;
}

TEST(Qcow2, ClustersAreFoundThroughTheL1AndL2Tables) {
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

TEST(Qcow2, GuestOffsetsPastTheL1TableAreUnreadable) {
    MemoryFile file = qcow2_file(3, 4 * l2_span);
    const ContainerOpen opened = open_qcow2(file);
    ASSERT_TRUE(opened.disk) << opened.refusal;
    EXPECT_EQ(read_text(*opened.disk, 2 * l2_span, 5), "third");
    EXPECT_EQ(read_text(*opened.disk, 3 * l2_span, 1), "unreadable");
}

TEST(Qcow2, EachRefusalGivesItsReason) {
    const struct {
        const char* what;
        uint64_t at;
        uint64_t value;
        int width;
        std::string reason;
    } cases[] = {
        {"version 1", 4, 1, 4, "unknown qcow2 version"},
        {"version 4", 4, 4, 4, "unknown qcow2 version"},
        {"backing file", 8, 0x200, 8, "a qcow2 image with a backing file, which is not read"},
        {"AES", 32, 1, 4, "an encrypted qcow2 image"},
        {"LUKS", 32, 2, 4, "an encrypted qcow2 image"},
        {"external data file", 72, 4, 8,
         "a qcow2 image with incompatible features this reader does not know"},
        {"extended L2 entries", 72, 16, 8,
         "a qcow2 image with incompatible features this reader does not know"},
        {"cluster bits 8", 20, 8, 4, "bad qcow2 cluster size"},
        {"cluster bits 22", 20, 22, 4, "bad qcow2 cluster size"},
        {"L1 past the file", 40, 8 * cluster - 8, 8, "the qcow2 L1 table lies outside the file"},
        {"L1 far past the file", 40, ~uint64_t{0} - 7, 8,
         "the qcow2 L1 table lies outside the file"},
    };
    for (const auto& c : cases) {
        MemoryFile file = qcow2_file(3);
        file.put_be(c.at, c.value, c.width);
        const ContainerOpen opened = open_qcow2(file);
        EXPECT_FALSE(opened.disk) << c.what;
        EXPECT_EQ(opened.refusal ? std::string(opened.refusal) : "", c.reason) << c.what;
    }
    // Dirty and corrupt change nothing for a reader.
    MemoryFile marked = qcow2_file(3);
    marked.put_be(72, 3, 8);
    EXPECT_TRUE(open_qcow2(marked).disk);
    MemoryFile cut(40);
    cut.put(0, "QFI\xFB");
    EXPECT_EQ(std::string(open_qcow2(cut).refusal),
              "the qcow2 header runs past the end of the file");
}

TEST(Qcow2, AHugeDiskSizeReadsNoMoreTableThanTheFileHolds) {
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
