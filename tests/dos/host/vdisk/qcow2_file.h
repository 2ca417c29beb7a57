// A qcow2 file held in memory for the qcow2 tests, of 512-byte clusters,
// with a cluster of each kind an L2 entry can give.
#pragma once

#include "tests/dos/host/vdisk/memory_file.h"

#include <zlib.h>

#include <cstdint>
#include <string>

namespace vdisk_test {

inline constexpr uint64_t cluster = 512; // cluster bits 9: an L2 table maps 64 clusters
inline constexpr uint64_t l2_span = 64 * cluster;
inline constexpr uint64_t standard = uint64_t{1} << 63; // the "copied" flag, ignored when read
inline constexpr uint64_t compressed = uint64_t{1} << 62;

// Raw deflate data of a whole cluster that begins with text.
inline std::string deflated_cluster(const std::string& text) {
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
inline MemoryFile qcow2_file(uint32_t version, uint64_t disk_size = 3 * l2_span) {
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
} // namespace vdisk_test
