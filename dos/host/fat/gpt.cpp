/*
 * Reads the GUID partition table and turns its FAT-type entries into byte ranges.
 * gpt_fat_partitions reads the header sector, and check_header validates it and fills an
 * EntryArray with the place, size and CRC of the entries. The entries are then read and checked as
 * a whole before the first range is added, so a fault leaves the output vector as it was.
 */
#include "dos/host/fat/gpt.h"

#include "dos/host/drives/byte_order.h"
#include "dos/host/fat/crc32.h"

#include <array>
#include <cstring>

namespace dos::host {

namespace {

constexpr uint64_t header_lba = 1;
constexpr uint32_t least_header_size = 92;
constexpr uint32_t least_entry_size = 128;
constexpr std::size_t header_crc_at = 16;

// Type GUIDs as they are stored (the first three fields little-endian).
constexpr uint8_t basic_data[16] = {0xA2, 0xA0, 0xD0, 0xEB, 0xE5, 0xB9, 0x33, 0x44,
                                    0x87, 0xC0, 0x68, 0xB6, 0xB7, 0x26, 0x99, 0xC7};
constexpr uint8_t efi_system[16] = {0x28, 0x73, 0x2A, 0xC1, 0x1F, 0xF8, 0xD2, 0x11,
                                    0xBA, 0x4B, 0x00, 0xA0, 0xC9, 0x3E, 0xC9, 0x3B};

struct EntryArray {
    uint64_t offset;
    uint32_t count;
    uint32_t size;
    uint32_t crc;
};

// The order of the checks matters: the size has to be within 92 to 512 before it serves as the
// length of the copy and of the CRC. On a fault, entries may be partly filled and must not be
// used.
ImageFault check_header(const uint8_t* header, uint64_t image_size, EntryArray& entries) {
    if (std::memcmp(header, "EFI PART", 8) != 0) {
        return ImageFault::gpt_signature;
    }
    const uint32_t size = get_le32(header + 12);
    if (size < least_header_size || size > disk_sector) {
        return ImageFault::gpt_header_size;
    }
    std::array<uint8_t, disk_sector> copy{};
    std::memcpy(copy.data(), header, size);
    // The header's CRC is calculated with its own field set to zero, so the sum is taken over a
    // copy with these four bytes cleared.
    std::memset(copy.data() + header_crc_at, 0, 4);
    if (crc32(copy.data(), size) != get_le32(header + header_crc_at)) {
        return ImageFault::gpt_header_crc;
    }
    if (get_le64(header + 24) != header_lba) {
        return ImageFault::gpt_header_lba;
    }
    entries = {0, get_le32(header + 80), get_le32(header + 84), get_le32(header + 88)};
    // Multiplied in 64 bits, because two 32-bit values could wrap and slip under the limit. The
    // usual 128 entries of 128 bytes make 16384.
    const uint64_t bytes = static_cast<uint64_t>(entries.count) * entries.size;
    if (entries.size < least_entry_size || entries.size % least_entry_size != 0 ||
        bytes > most_gpt_entry_bytes) {
        return ImageFault::gpt_entry_geometry;
    }
    const uint64_t lba = get_le64(header + 72);
    // The sector number is compared with the image's size first, so that the subtraction after it
    // cannot wrap.
    if (lba <= header_lba || lba > image_size / disk_sector ||
        bytes > image_size - lba * disk_sector) {
        return ImageFault::gpt_entries_outside;
    }
    entries.offset = lba * disk_sector;
    return ImageFault::none;
}

bool fat_type_guid(const uint8_t* guid) {
    return std::memcmp(guid, basic_data, 16) == 0 || std::memcmp(guid, efi_system, 16) == 0;
}

} // namespace

ImageFault gpt_fat_partitions(ImageReader& image, std::vector<PartitionSpan>& out) {
    std::array<uint8_t, disk_sector> header{};
    if (!image.read(header_lba * disk_sector, header.data(), header.size())) {
        return ImageFault::gpt_missing;
    }
    EntryArray array{};
    if (const ImageFault fault = check_header(header.data(), image.size(), array);
        fault != ImageFault::none) {
        return fault;
    }
    // check_header has limited this to 1 MiB, so the header cannot demand a huge allocation. A
    // count of 0 passes too: nothing is read, and the CRC of no bytes must match.
    std::vector<uint8_t> entries(static_cast<std::size_t>(array.count) * array.size);
    if (!entries.empty() && !image.read(array.offset, entries.data(), entries.size())) {
        return ImageFault::gpt_entries_outside;
    }
    if (crc32(entries.data(), entries.size()) != array.crc) {
        return ImageFault::gpt_entries_crc;
    }
    // The largest sector number whose byte offset still fits 64 bits.
    constexpr uint64_t last_lba = UINT64_MAX / disk_sector - 1;
    for (uint32_t i = 0; i < array.count; ++i) {
        const uint8_t* e = entries.data() + static_cast<std::size_t>(i) * array.size;
        const uint64_t first = get_le64(e + 32);
        const uint64_t last = get_le64(e + 40);
        // The last sector is included in the partition, hence the + 1: sectors 2048 to 4095 become
        // bytes 1048576 to 2097152. An entry that fails the test is skipped and is no fault of the
        // table.
        if (fat_type_guid(e) && first != 0 && first <= last && last <= last_lba) {
            out.push_back({first * disk_sector, (last + 1) * disk_sector});
        }
    }
    return ImageFault::none;
}

} // namespace dos::host
