// The GUID partition table behind a protective MBR: the header in sector 1
// (signature, size, CRC-32 and its own sector checked) and its partition
// entries (count, size and place bounds-checked, CRC-32 checked). The
// backup header is not read.
#pragma once

#include "dos/host/drives/image_reader.h"
#include "dos/host/fat/image_fault.h"

#include <vector>

namespace dos::host {

// At most this many bytes of entries: 128 entries of 128 bytes is the usual.
inline constexpr uint64_t most_gpt_entry_bytes = 1 << 20;

// The partitions of the types that hold FAT volumes (Microsoft basic data,
// EFI system), in entry order, into out; or the fault of the table.
ImageFault gpt_fat_partitions(ImageReader& image, std::vector<PartitionSpan>& out);

} // namespace dos::host
