/*
 * Walks a directory's raw entries and copies its ordinary files into a snapshot. walk_directory
 * finds the bytes, in the fixed root region or along a cluster chain, and hands them over in
 * pieces; take_directory_entries filters each piece and returns false at the free entry, which
 * stops the walk. Read errors and broken chains are not reported: the snapshot keeps what was
 * taken before them.
 */
#include "dos/host/fat/fat_directory.h"

#include "dos/fcb.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <vector>

namespace dos::host {

namespace {

// A directory holds at most 65536 entries (2 MiB).
constexpr uint64_t max_directory_bytes = 65536 * entry_bytes;
// A multiple of the 32-byte entry, so no entry is split between two pieces; one piece holds 512.
constexpr std::size_t read_piece = 16 * 1024;

bool long_name_entry(uint8_t attribute) {
    // The mask drops the top two attribute bits, which do not take part in the comparison.
    return (attribute & 0x3F) == attr_long_name;
}

} // namespace

bool take_directory_entries(const uint8_t* entries, std::size_t count, DirectorySnapshot& out) {
    for (std::size_t i = 0; i < count; ++i) {
        const uint8_t* e = entries + i * entry_bytes;
        if (e[0] == free_entry) {
            return false;
        }
        const uint8_t attribute = e[entry_attribute];
        if (e[0] == deleted_entry || long_name_entry(attribute) || !ordinary_file(attribute)) {
            continue;
        }
        SnapshotEntry& s = out.add();
        std::memcpy(s.name, e + entry_name, 11);
        // Must come before the loop below, which would turn the 05h into "_". E5h can be restored
        // here because the deleted entries have already been skipped.
        if (s.name[0] == stands_for_e5) {
            s.name[0] = deleted_entry;
        }
        // No valid name holds these; a crafted one must not reach a terminal.
        for (uint8_t& c : s.name) {
            if (c < 0x20 || c == 0x7F) {
                c = '_';
            }
        }
        s.attribute = attribute;
        EntryDetails& d = out.last_details();
        std::memcpy(d.time, e + entry_time, 2);
        std::memcpy(d.date, e + entry_date, 2);
        std::memcpy(d.cluster, e + entry_cluster, 2);
        std::memcpy(d.size, e + entry_size, 4);
    }
    return true;
}

void walk_directory(const FatVolume& v, ImageReader& image, uint32_t first_cluster,
                    const DirectoryPieces& take) {
    std::vector<uint8_t> buffer;
    if (first_cluster == root_directory && v.type != FatType::fat32) {
        // For example, 112 root entries take 3584 bytes, read as a single short piece.
        const uint64_t bytes = static_cast<uint64_t>(v.root_entries) * entry_bytes;
        buffer.resize(read_piece);
        for (uint64_t at = 0; at < bytes; at += read_piece) {
            const std::size_t piece =
                static_cast<std::size_t>(std::min<uint64_t>(read_piece, bytes - at));
            if (!image.read(v.root_offset + at, buffer.data(), piece) ||
                !take(buffer.data(), piece / entry_bytes)) {
                return;
            }
        }
        return;
    }
    const uint32_t first = first_cluster == root_directory ? v.root_cluster : first_cluster;
    // Cluster numbers start at 2, so a volume of 100 clusters has 2 to 101. The lower bound also
    // keeps the subtraction of 2 below from wrapping.
    if (first < 2 || first > v.clusters + 1) {
        return; // no cluster of the volume: nothing to read
    }
    buffer.resize(static_cast<std::size_t>(v.cluster_bytes()));
    std::unordered_set<uint32_t> visited;
    uint64_t bytes_read = 0;
    // insert gives false for a cluster seen before, so a chain 5, 6, 5 yields 5 and 6 once and
    // ends. The next link is read only after take has accepted the current cluster.
    for (std::optional<uint32_t> cluster = first;
         cluster && visited.insert(*cluster).second && bytes_read < max_directory_bytes;
         cluster = next_cluster(v, image, *cluster)) {
        const uint64_t at = v.data_offset + static_cast<uint64_t>(*cluster - 2) * v.cluster_bytes();
        if (!image.read(at, buffer.data(), buffer.size()) ||
            !take(buffer.data(), buffer.size() / entry_bytes)) {
            return;
        }
        bytes_read += buffer.size();
    }
}

void read_fat_directory(const FatVolume& v, ImageReader& image, uint32_t first_cluster,
                        DirectorySnapshot& out) {
    walk_directory(v, image, first_cluster, [&out](const uint8_t* entries, std::size_t count) {
        return take_directory_entries(entries, count, out);
    });
}

void read_root_directory(const FatVolume& v, ImageReader& image, DirectorySnapshot& out) {
    read_fat_directory(v, image, root_directory, out);
}

} // namespace dos::host
