/*
 * Decodes the partition entries of a boot record and follows the chain of extended records to the
 * logical drives. logical_fat_partitions reads one record after another, takes a drive from its
 * first entry and the link to the next record from its second. The type tests and span_of also
 * serve the primary entries.
 */
#include "dos/host/fat/mbr.h"

#include "dos/host/drives/byte_order.h"

#include <set>

namespace dos::host {

namespace {

constexpr std::size_t table_offset = 446;
constexpr std::size_t entry_size = 16;
constexpr std::size_t most_records = 256;

bool has_signature(const uint8_t* sector) {
    return sector[510] == 0x55 && sector[511] == 0xAA;
}

bool empty_entry(const MbrEntry& e) {
    return e.type == 0 || (e.first == 0 && e.count == 0);
}

} // namespace

std::array<MbrEntry, 4> mbr_entries(const uint8_t* sector) {
    std::array<MbrEntry, 4> entries{};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const uint8_t* e = sector + table_offset + i * entry_size;
        entries[i] = {e[4], get_le32(e + 8), get_le32(e + 12)};
    }
    return entries;
}

// Partition types that hold a FAT volume, hidden ones included, and the
// EFI system partition.
bool fat_partition_type(uint8_t type) {
    // Tested apart because the mask below clears the hidden bit 10h, which turns 16h into 06h. As
    // a case of the switch, EFh would let FFh through as well.
    if (type == 0xEF) {
        return true;
    }
    switch (type & 0xEF) {
    case 0x01:
    case 0x04:
    case 0x06:
    case 0x0B:
    case 0x0C:
    case 0x0E:
        return true;
    default:
        return false;
    }
}

bool extended_partition_type(uint8_t type) {
    return type == 0x05 || type == 0x0F || type == 0x85;
}

PartitionSpan span_of(uint64_t first, uint64_t count) {
    return {first * disk_sector, (first + count) * disk_sector};
}

ImageFault logical_fat_partitions(ImageReader& image, uint64_t extended_first,
                                  std::vector<PartitionSpan>& out) {
    // Collected apart from out, so that a fault later in the chain leaves out unchanged.
    std::vector<PartitionSpan> found;
    std::set<uint64_t> visited;
    std::array<uint8_t, disk_sector> sector{};
    for (uint64_t record = extended_first;;) {
        // Bounds the walk before the next record is read: 256 records are accepted, and a link to
        // one more is a fault.
        if (visited.size() == most_records) {
            return ImageFault::chain_too_long;
        }
        if (!visited.insert(record).second) {
            return ImageFault::chain_loops;
        }
        if (!image.read(record * disk_sector, sector.data(), sector.size())) {
            return ImageFault::chain_leaves_disk;
        }
        if (!has_signature(sector.data())) {
            return ImageFault::chain_no_signature;
        }
        const std::array<MbrEntry, 4> entries = mbr_entries(sector.data());
        // The logical drive starts where its record is; the next record
        // where the extended partition is.
        if (fat_partition_type(entries[0].type) && entries[0].first != 0 && entries[0].count != 0) {
            found.push_back(span_of(record + entries[0].first, entries[0].count));
        }
        if (empty_entry(entries[1]) || !extended_partition_type(entries[1].type)) {
            break;
        }
        // Links count from the extended partition's start, not from this record: 4000 in a
        // partition at 1000 leads to 5000. A link of 0 with a nonzero count leads back to the
        // first record and is reported as a loop.
        record = extended_first + entries[1].first;
    }
    out.insert(out.end(), found.begin(), found.end());
    return ImageFault::none;
}

} // namespace dos::host
