// The parts of a raw 2352-byte CD sector that can be made again from the
// rest, as the CD codecs leave them out: the 12 sync bytes and the
// Reed-Solomon product code's P parity (172 bytes at 2076, over bytes 12
// to 2075) and Q parity (104 bytes at 2248, over bytes 12 to 2247); in
// mode 2 the header's four bytes count as zeros.
#pragma once

#include <cstdint>

namespace dos::host::chd {

inline constexpr uint32_t cd_sector_bytes = 2352;

// Writes the sync bytes, then P, then Q, into sector (2352 bytes).
void restore_sync_and_ecc(uint8_t* sector);

} // namespace dos::host::chd
