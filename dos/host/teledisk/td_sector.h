// One sector of a Teledisk image: its 6-byte header (cylinder, head,
// number, size code, flags, check) and its data block: a 16-bit length
// (with the encoding byte), the encoding, then the encoded bytes.
#pragma once

#include "dos/host/drives/byte_cursor.h"
#include "dos/host/drives/sector_image.h"

#include <cstddef>
#include <cstdint>

namespace dos::host::td {

using Cursor = ByteCursor;

// The sector at in, its number, size and data (none when its flags say the
// image holds no data for it; zeros when DOS had it unallocated); false,
// with the refusal, when it is cut short, of a size code over 6 or its data
// does not decode to exactly the sector.
bool read_sector(Cursor& in, RecordedSector& sector, const char*& refusal);

// The sector's bytes from its data block (encoding first); false when they
// do not decode to exactly size bytes.
bool decode_sector(const uint8_t* block, std::size_t length, uint32_t size,
                   std::vector<uint8_t>& out);

} // namespace dos::host::td
