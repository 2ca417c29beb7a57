// The CRC-32 of GPT headers and partition entries: the common one
// (reflected polynomial EDB88320h, start FFFFFFFFh, final complement).
#pragma once

#include <cstddef>
#include <cstdint>

namespace dos::host {

uint32_t crc32(const uint8_t* bytes, std::size_t length);

} // namespace dos::host
