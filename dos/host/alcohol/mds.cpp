/*
 * Finds the first data track that an Alcohol descriptor gives, and where the 2048 data bytes lie
 * in each of its sectors. parse_mds follows offsets from the header to the session block, the
 * track blocks and the name block. Each of these reads goes through at(), so a damaged offset ends
 * in a refusal and not in a read past the bytes. parse_mds does not test the signature itself;
 * that is left to looks_like_alcohol.
 */
#include "dos/host/alcohol/mds.h"

#include "dos/host/drives/byte_order.h"

#include <cstdint>

namespace dos::host {

namespace {

constexpr std::string_view signature = "MEDIA DESCRIPTOR";
constexpr std::size_t sessions_offset_at = 0x50;
constexpr std::size_t session_size = 24;
constexpr std::size_t track_size = 80;
constexpr std::size_t name_block_size = 16;
constexpr unsigned audio = 0x9;
constexpr unsigned mode1 = 0xA;
constexpr unsigned mode2 = 0xB;
constexpr unsigned mode2_form1 = 0xC;
constexpr uint32_t subchannel = 96;

const uint8_t* at(std::string_view bytes, uint64_t offset, std::size_t size) {
    // The second test subtracts instead of adding offset and size, so nothing can wrap; the first
    // test has already held offset to bytes.size().
    if (offset > bytes.size() || size > bytes.size() - offset) {
        return nullptr;
    }
    return reinterpret_cast<const uint8_t*>(bytes.data()) + offset;
}

// The name a file name block gives; false when it is outside the bytes.
bool name_of(std::string_view bytes, uint32_t block_offset, std::string& name) {
    const uint8_t* block = at(bytes, block_offset, name_block_size);
    if (block == nullptr) {
        return false;
    }
    const bool wide = block[4] != 0;
    name.clear();
    // Runs up to a zero unit. Text that reaches the end of the bytes without one is refused, with
    // name left partly filled.
    for (uint64_t p = get_le32(block);; p += wide ? 2 : 1) {
        const uint8_t* c = at(bytes, p, wide ? 2 : 1);
        if (c == nullptr) {
            return false;
        }
        const unsigned unit = wide ? get_le16(c) : *c;
        if (unit == 0) {
            return true;
        }
        // Units outside 20h to 7Eh become '?', so a UTF-16 surrogate pair gives two of them.
        name += unit >= 0x20 && unit < 0x7F ? static_cast<char>(unit) : '?';
    }
}

// Where a data track's 2048 bytes begin in its sector, by the mode's low
// nibble; 0 and false for a mode not read.
bool data_at_of(unsigned mode, uint32_t sector, uint32_t& data_at) {
    if (sector == 2048) {
        data_at = 0;
        return mode == mode1 || mode == mode2_form1 || mode == 0x2;
    }
    if (mode == mode1) {
        data_at = 16;
        return true;
    }
    if (mode == mode2 || mode == mode2_form1) {
        data_at = 24;
        return true;
    }
    return false;
}

} // namespace

bool looks_like_alcohol(std::string_view head) {
    return head.substr(0, signature.size()) == signature;
}

bool parse_mds(std::string_view bytes, DataTrackPlace& place, std::string& file,
               std::string& reason) {
    const uint8_t* header = at(bytes, 0, sessions_offset_at + 4);
    const uint8_t* session = header == nullptr
                                 ? nullptr
                                 : at(bytes, get_le32(header + sessions_offset_at), session_size);
    if (session == nullptr) {
        reason = "the Alcohol descriptor is cut short before its session";
        return false;
    }
    const unsigned blocks = session[10];
    const uint32_t first_block = get_le32(session + 20);
    for (unsigned i = 0; i < blocks; ++i) {
        // Reckoned in 64 bits, so that a large first_block cannot wrap round to an offset inside
        // the descriptor.
        const uint8_t* track = at(bytes, uint64_t{first_block} + i * track_size, track_size);
        if (track == nullptr) {
            reason = "the Alcohol descriptor is cut short in its track blocks";
            return false;
        }
        const unsigned point = track[4];
        const unsigned mode = track[0] & 0x0F;
        if (point < 1 || point > 99 || mode == audio || track[0] == 0) {
            continue;
        }
        const uint32_t sector = get_le16(track + 0x10);
        uint32_t data_at = 0;
        // The sector must have room for what precedes the data, the data and any subchannel bytes:
        // mode 1 with subchannel needs 16 + 2048 + 96 = 2160, so 2448 passes and 2100 is refused.
        if (!data_at_of(mode, sector, data_at) ||
            sector < data_at + 2048 + (track[1] != 0 ? subchannel : 0)) {
            reason = "track " + std::to_string(point) +
                     " of the Alcohol descriptor is of a mode not read";
            return false;
        }
        if (!name_of(bytes, get_le32(track + 0x34), file)) {
            reason = "the Alcohol descriptor's file name is outside it";
            return false;
        }
        // The end stays open (UINT64_MAX) unless the extra block below gives a length.
        place = {get_le64(track + 0x28), UINT64_MAX, sector, data_at};
        // The extra block: the pregap's sectors, then the track's.
        if (const uint8_t* extra = at(bytes, get_le32(track + 0x0C), 8);
            extra != nullptr && get_le32(track + 0x0C) != 0 && get_le32(extra + 4) != 0) {
            // For example, 1000 sectors of 2352 bytes put the end 2352000 bytes past the start; a
            // sum too large for 64 bits leaves it open.
            const uint64_t length = uint64_t{get_le32(extra + 4)} * sector;
            place.end = length <= UINT64_MAX - place.start ? place.start + length : UINT64_MAX;
        }
        return true;
    }
    reason = "the Alcohol descriptor names no data track";
    return false;
}

} // namespace dos::host
