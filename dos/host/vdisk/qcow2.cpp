#include "dos/host/vdisk/qcow2.h"

#include "dos/host/drives/byte_order.h"
#include "dos/host/vdisk/qcow2_disk.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace dos::host {

namespace {

constexpr std::size_t version2_header = 72;
constexpr std::size_t version3_header = 80; // up to the incompatible features
// Clusters run from 512 bytes to 2 MiB, which keeps span_bits between 15 and 39, well inside a
// 64-bit shift.
constexpr uint32_t least_cluster_bits = 9;
constexpr uint32_t most_cluster_bits = 21;
// The incompatible features that leave reading as it is: the dirty bit
// (reference counts not brought up to date) and the corrupt bit.
constexpr uint64_t known_incompatible = 0x3;

// Where the L1 table's entries that the disk's size reaches lie, or why
// not; they are read where a cluster needs them.
const char* find_l1(ImageReader& file, const uint8_t* header, Qcow2Layout& layout) {
    const uint32_t l2_bits = layout.cluster_bits - 3;
    const uint32_t span_bits = layout.cluster_bits + l2_bits; // the bytes one L1 entry maps
    const uint64_t needed = (layout.disk_size >> span_bits) +
                            ((layout.disk_size & ((uint64_t{1} << span_bits) - 1)) != 0 ? 1 : 0);
    const uint64_t entries = std::min<uint64_t>(get_be32(header + 36), needed);
    const uint64_t at = get_be64(header + 40);
    if (at > file.size() || entries > (file.size() - at) / 8) {
        return "the qcow2 L1 table lies outside the file";
    }
    layout.l1_at = at;
    layout.l1_entries = entries;
    return nullptr;
}

// Why the header's image cannot be read, or nullptr.
const char* refusal_of(const uint8_t* header, uint32_t version) {
    if (version != 2 && version != 3) {
        return "unknown qcow2 version";
    }
    if (get_be64(header + 8) != 0) {
        return "a qcow2 image with a backing file, which is not read";
    }
    if (get_be32(header + 32) != 0) {
        return "an encrypted qcow2 image";
    }
    // Only version 3 has this field; for version 2 those bytes were never read from the file.
    if (version == 3 && (get_be64(header + 72) & ~known_incompatible) != 0) {
        return "a qcow2 image with incompatible features this reader does not know";
    }
    const uint32_t bits = get_be32(header + 20);
    if (bits < least_cluster_bits || bits > most_cluster_bits) {
        return "bad qcow2 cluster size";
    }
    return nullptr;
}

} // namespace

bool recognises_qcow2(ImageReader& file) {
    std::array<uint8_t, 4> magic{};
    return file.read(0, magic.data(), magic.size()) && std::memcmp(magic.data(), "QFI\xFB", 4) == 0;
}

ContainerOpen open_qcow2(ImageReader& file) {
    std::array<uint8_t, version3_header> header{};
    if (!file.read(0, header.data(), version2_header)) {
        return {nullptr, "the qcow2 header runs past the end of the file"};
    }
    const uint32_t version = get_be32(header.data() + 4);
    if (version == 3 && !file.read(0, header.data(), version3_header)) {
        return {nullptr, "the qcow2 header runs past the end of the file"};
    }
    if (const char* refusal = refusal_of(header.data(), version)) {
        return {nullptr, refusal};
    }
    Qcow2Layout layout{get_be64(header.data() + 24), get_be32(header.data() + 20), version == 3, 0,
                       0};
    if (const char* refusal = find_l1(file, header.data(), layout)) {
        return {nullptr, refusal};
    }
    return {std::make_unique<Qcow2Disk>(file, layout), nullptr};
}

} // namespace dos::host
