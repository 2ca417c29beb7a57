// The CRC-16 that CHD files check their map and each hunk with: CCITT, the
// polynomial 1021h, starting from FFFFh, most significant bit first.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dos::host::chd {

// crc carries on a CRC over earlier bytes.
uint16_t crc16(const uint8_t* bytes, std::size_t length, uint16_t crc = 0xFFFF);

} // namespace dos::host::chd
