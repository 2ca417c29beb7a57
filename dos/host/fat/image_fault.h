// Why a disk image gives no FAT volume, and the byte ranges of a disk that
// partition tables give: what the MBR, the GPT and the search over them
// share.
#pragma once

#include <cstdint>

namespace dos::host {

enum class ImageFault : uint8_t {
    none,
    too_short,           // not even one sector
    not_fat,             // no FAT boot sector and no partition in a table
    truncated,           // a FAT boot sector whose volume runs past the image
    partition_past_end,  // the only FAT partitions run past their end or the image
    no_fat_partition,    // a partition table, but no partition holds a FAT volume
    gpt_missing,         // a protective MBR, and the image ends there
    gpt_signature,       // no "EFI PART"
    gpt_header_size,     // a header size below 92 or above a sector
    gpt_header_crc,      // the header's CRC does not match
    gpt_header_lba,      // the header does not name sector 1 as its own
    gpt_entry_geometry,  // an entry size or count that no GPT has
    gpt_entries_outside, // the entries lie over the header or past the image
    gpt_entries_crc,     // the entries' CRC does not match
    chain_loops,         // the extended partition's chain comes back on itself
    chain_leaves_disk,   // ... or points past the image
    chain_no_signature,  // ... or reaches a sector that is no boot record
    chain_too_long,      // ... or holds more records than any disk has
};

// What the fault says, for a message to the user.
const char* image_fault_text(ImageFault fault);

// A byte range of the image that may hold a FAT volume.
struct PartitionSpan {
    uint64_t start;
    uint64_t end; // not included
};

inline constexpr uint64_t disk_sector = 512;

} // namespace dos::host
