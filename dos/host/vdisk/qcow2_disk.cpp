/*
 * Serves reads of the guest disk by splitting them into pieces of at most one cluster. Each piece
 * is looked up through the L1 and L2 tables, and its entry decides whether the bytes are inflated,
 * zeroed or read straight from the file. The last L2 table and the last inflated cluster stay in
 * members between calls, so even a read changes the object's state.
 */
#include "dos/host/vdisk/qcow2_disk.h"

#include "dos/host/drives/byte_order.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace dos::host {

namespace {

constexpr uint64_t offset_mask = 0x00FFFFFFFFFFFE00; // bits 9 to 55
constexpr uint64_t compressed_flag = uint64_t{1} << 62;
constexpr uint64_t zero_cluster_flag = 1;
constexpr uint64_t compressed_sector = 512;

// Raw deflate data into exactly out_size bytes; false when it holds less
// or is damaged.
bool inflate_cluster(uint8_t* in, std::size_t in_size, uint8_t* out, std::size_t out_size) {
    z_stream stream{};
    // Negative window bits tell zlib to expect bare deflate data, with no zlib header or checksum
    // around it.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        return false;
    }
    stream.next_in = in;
    stream.avail_in = static_cast<uInt>(in_size);
    stream.next_out = out;
    stream.avail_out = static_cast<uInt>(out_size);
    const int result = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    // The input is cut at a sector boundary and the output at a cluster, so inflate may stop
    // without reporting the stream's end. A full output buffer is what decides.
    return (result == Z_STREAM_END || result == Z_OK || result == Z_BUF_ERROR) &&
           stream.avail_out == 0;
}

} // namespace

Qcow2Disk::Qcow2Disk(ImageReader& file, Qcow2Layout layout)
    : file_(file), layout_(layout), l1_(file, layout.l1_at, layout.l1_entries, 8),
      cluster_bytes_(uint64_t{1} << layout_.cluster_bits) {}

bool Qcow2Disk::l2_entry(uint64_t cluster, uint64_t& entry) {
    // With 16 cluster bits a table holds 2^13 = 8192 entries: cluster 20000 uses L1 entry 2 and L2
    // entry 20000 - 16384 = 3616.
    const uint32_t l2_bits = layout_.cluster_bits - 3; // 8-byte entries fill a cluster
    uint64_t l1_entry = 0;
    if (!l1_.entry(cluster >> l2_bits, l1_entry)) {
        return false;
    }
    const uint64_t l2_at = l1_entry & offset_mask;
    if (l2_at == 0) {
        entry = 0; // no L2 table: the clusters it would map are unallocated
        return true;
    }
    if (l2_at != l2_at_) {
        l2_.resize(static_cast<std::size_t>(cluster_bytes_));
        // Cleared before the read because a failed one may leave l2_ partly overwritten; 0 never
        // matches a table offset here, so the next call loads again.
        l2_at_ = 0;
        if (!file_.read(l2_at, l2_.data(), l2_.size())) {
            return false;
        }
        l2_at_ = l2_at;
    }
    const uint64_t index = cluster & ((uint64_t{1} << l2_bits) - 1);
    entry = get_be64(l2_.data() + index * 8);
    return true;
}

bool Qcow2Disk::read_compressed(uint64_t entry, uint64_t within, uint8_t* out, std::size_t length) {
    // The caller passes only entries with the compressed flag set, so the initial 0 cannot match.
    if (entry != inflated_entry_) {
        // The host offset in the low bits, then the count of 512-byte
        // sectors after the first that the deflated data reaches into.
        const uint32_t offset_bits = 62 - (layout_.cluster_bits - 8);
        // With 16 cluster bits offset_bits is 54: bits 0 to 53 give the offset, bits 54 to 61 the
        // sector count.
        const uint64_t host = entry & ((uint64_t{1} << offset_bits) - 1);
        const uint64_t sectors = ((entry & (compressed_flag - 1)) >> offset_bits) + 1;
        // The last cluster's data may end with the file.
        if (host >= file_.size()) {
            return false;
        }
        // The first sector counts only from host on: 3 sectors with host 100 bytes into its sector
        // give 1536 - 100 = 1436 bytes.
        const uint64_t bytes =
            std::min(sectors * compressed_sector - host % compressed_sector, file_.size() - host);
        deflated_.resize(static_cast<std::size_t>(bytes));
        inflated_.resize(static_cast<std::size_t>(cluster_bytes_));
        // The buffer is about to be overwritten, so a failure below must not leave the old entry
        // claiming it.
        inflated_entry_ = 0;
        if (!file_.read(host, deflated_.data(), deflated_.size()) ||
            !inflate_cluster(deflated_.data(), deflated_.size(), inflated_.data(),
                             inflated_.size())) {
            return false;
        }
        inflated_entry_ = entry;
    }
    std::memcpy(out, inflated_.data() + within, length);
    return true;
}

bool Qcow2Disk::read(uint64_t offset, uint8_t* out, std::size_t length) {
    return read_by_blocks(
        layout_.disk_size, cluster_bytes_, offset, out, length,
        [this](uint64_t cluster, uint64_t within, uint8_t* to, std::size_t piece) {
            uint64_t entry = 0;
            if (!l2_entry(cluster, entry)) {
                return false;
            }
            // Tested first, since in a compressed entry bit 0 belongs to the host offset and is no
            // zero mark.
            if ((entry & compressed_flag) != 0) {
                return read_compressed(entry, within, to, piece);
            }
            if ((layout_.zero_flag && (entry & zero_cluster_flag) != 0) ||
                (entry & offset_mask) == 0) {
                std::memset(to, 0, piece);
                return true;
            }
            return file_.read((entry & offset_mask) + within, to, piece);
        });
}

} // namespace dos::host
