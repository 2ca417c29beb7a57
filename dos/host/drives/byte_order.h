// Fixed-width fields of the byte layouts that the drives read: little-endian
// (FAT, partition tables, the FCB's DOS area, virtual-disk headers) and
// big-endian (the other half of an ISO 9660 both-endian field, containers).
#pragma once

#include <cstdint>

namespace dos::host {

inline uint16_t get_le16(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}
inline uint32_t get_le32(const uint8_t* at) {
    return get_le16(at) | static_cast<uint32_t>(get_le16(at + 2)) << 16;
}
inline uint64_t get_le64(const uint8_t* at) {
    return get_le32(at) | static_cast<uint64_t>(get_le32(at + 4)) << 32;
}

inline uint16_t get_be16(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] << 8 | at[1]);
}
inline uint32_t get_be32(const uint8_t* at) {
    return static_cast<uint32_t>(get_be16(at)) << 16 | get_be16(at + 2);
}
inline uint64_t get_be64(const uint8_t* at) {
    return static_cast<uint64_t>(get_be32(at)) << 32 | get_be32(at + 4);
}

inline void put_le16(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}
inline void put_le32(uint8_t* at, uint32_t value) {
    put_le16(at, static_cast<uint16_t>(value));
    put_le16(at + 2, static_cast<uint16_t>(value >> 16));
}

} // namespace dos::host
