/*
 * Computes the CRC a byte at a time through a 256-entry table that is built at compile time.
 */
#include "dos/host/fat/crc32.h"

#include <array>

namespace dos::host {

namespace {

constexpr uint32_t polynomial = 0xEDB88320;

// The CRC of every byte value, eight shifts each.
constexpr std::array<uint32_t, 256> make_table() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            // In the reflected form the low bit leaves first, so it decides whether the polynomial
            // is applied.
            c = (c & 1) != 0 ? polynomial ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> table = make_table();

} // namespace

uint32_t crc32(const uint8_t* bytes, std::size_t length) {
    uint32_t c = 0xFFFFFFFF;
    for (std::size_t i = 0; i < length; ++i) {
        c = table[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    }
    // Empty input gives 0, as the start value cancels out.
    return c ^ 0xFFFFFFFF;
}

} // namespace dos::host
