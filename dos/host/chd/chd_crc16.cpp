#include "dos/host/chd/chd_crc16.h"

#include <array>

namespace dos::host::chd {

namespace {

constexpr std::array<uint16_t, 256> make_table() {
    std::array<uint16_t, 256> table{};
    for (uint32_t byte = 0; byte < 256; ++byte) {
        uint32_t c = byte << 8;
        for (int bit = 0; bit < 8; ++bit) {
            c = (c & 0x8000) != 0 ? (c << 1) ^ 0x1021 : c << 1;
        }
        table[byte] = static_cast<uint16_t>(c);
    }
    return table;
}

constexpr std::array<uint16_t, 256> table = make_table();

} // namespace

uint16_t crc16(const uint8_t* bytes, std::size_t length, uint16_t crc) {
    for (std::size_t i = 0; i < length; ++i) {
        crc = static_cast<uint16_t>(crc << 8 ^ table[(crc >> 8 ^ bytes[i]) & 0xFF]);
    }
    return crc;
}

} // namespace dos::host::chd
