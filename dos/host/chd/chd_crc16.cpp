#include "dos/host/chd/chd_crc16.h"

#include <array>

namespace dos::host::chd {

namespace {

// tables[k][b]: the CRC (from 0) of byte b followed by k zero bytes, so
// that eight bytes are taken at once: the CRC is linear in its input.
using Tables = std::array<std::array<uint16_t, 256>, 8>;

constexpr Tables make_tables() {
    Tables t{};
    for (uint32_t byte = 0; byte < 256; ++byte) {
        uint32_t c = byte << 8;
        for (int bit = 0; bit < 8; ++bit) {
            c = (c & 0x8000) != 0 ? (c << 1) ^ 0x1021 : c << 1;
        }
        t[0][byte] = static_cast<uint16_t>(c);
    }
    for (std::size_t k = 1; k < t.size(); ++k) {
        for (uint32_t byte = 0; byte < 256; ++byte) {
            const uint16_t before = t[k - 1][byte];
            t[k][byte] = static_cast<uint16_t>(before << 8 ^ t[0][before >> 8]);
        }
    }
    return t;
}

constexpr Tables tables = make_tables();

} // namespace

uint16_t crc16(const uint8_t* bytes, std::size_t length, uint16_t crc) {
    std::size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        const uint8_t* b = bytes + i;
        crc = static_cast<uint16_t>(tables[7][(crc >> 8 ^ b[0]) & 0xFF] ^
                                    tables[6][(crc ^ b[1]) & 0xFF] ^ tables[5][b[2]] ^
                                    tables[4][b[3]] ^ tables[3][b[4]] ^ tables[2][b[5]] ^
                                    tables[1][b[6]] ^ tables[0][b[7]]);
    }
    for (; i < length; ++i) {
        crc = static_cast<uint16_t>(crc << 8 ^ tables[0][(crc >> 8 ^ bytes[i]) & 0xFF]);
    }
    return crc;
}

} // namespace dos::host::chd
