/*
 * Reads a whole floppy image from memory into a list of sectors. The header is checked first, then
 * what follows it is expanded if need be, the comment is skipped, and the tracks are read until
 * their end marker. One cursor carries the position through these steps, and the first failure
 * sets the refusal and stops the work.
 */
#include "dos/host/teledisk/teledisk.h"

#include "dos/host/drives/byte_order.h"
#include "dos/host/teledisk/lzhuf.h"
#include "dos/host/teledisk/td_sector.h"

#include <array>
#include <cstring>

namespace dos::host {

namespace {

constexpr std::size_t header_size = 12;
constexpr std::size_t comment_header_size = 10;
constexpr uint8_t comment_flag = 0x80;
constexpr uint8_t end_of_tracks = 0xFF;
constexpr uint8_t first_lzhuf_version = 20;

// CRC-16 of polynomial A097h from 0, as the header's check.
uint16_t teledisk_crc(const uint8_t* bytes, std::size_t size) {
    uint16_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        // Each byte enters at the top and is shifted out high bit first: the single byte 01h
        // reaches 8000h after seven shifts, and the eighth gives A097h.
        crc ^= static_cast<uint16_t>(bytes[i] << 8);
        for (int k = 0; k < 8; ++k) {
            crc = static_cast<uint16_t>((crc & 0x8000) != 0 ? crc << 1 ^ 0xA097 : crc << 1);
        }
    }
    return crc;
}

constexpr const char* cut_short = "the Teledisk image is cut short in a track";

bool parse_tracks(td::Cursor in, std::vector<RecordedSector>& sectors, const char*& refusal) {
    for (;;) {
        const uint8_t* track = in.take(1);
        // Tested before the other 3 bytes of a track header are asked for, so an image may stop
        // right at its end marker.
        if (track != nullptr && *track == end_of_tracks) {
            return true;
        }
        if (track == nullptr || in.take(3) == nullptr) {
            refusal = cut_short;
            return false;
        }
        const uint8_t cylinder = track[1];
        const uint8_t head = track[2] & 1U;
        for (unsigned i = 0; i < track[0]; ++i) {
            RecordedSector sector;
            if (!td::read_sector(in, sector, refusal)) {
                return false;
            }
            // The place comes from the track's header; the cylinder and head in the sector's own
            // header are not used. Sectors added before a later failure stay in the list.
            sector.cylinder = cylinder;
            sector.head = head;
            sectors.push_back(std::move(sector));
        }
    }
}

} // namespace

bool recognises_teledisk(ImageReader& file) {
    std::array<uint8_t, 2> magic{};
    return file.read(0, magic.data(), magic.size()) &&
           (std::memcmp(magic.data(), "TD", 2) == 0 || std::memcmp(magic.data(), "td", 2) == 0);
}

bool parse_teledisk(const uint8_t* bytes, std::size_t size, std::vector<RecordedSector>& sectors,
                    const char*& refusal) {
    // The size test must come first: the checksum reads bytes 0 to 11.
    if (size < header_size || teledisk_crc(bytes, 10) != get_le16(bytes + 10)) {
        refusal = "the Teledisk image's header is cut short or its checksum is wrong";
        return false;
    }
    const bool compressed = bytes[0] == 't';
    const uint8_t version = bytes[4];
    if (compressed && version < first_lzhuf_version) {
        refusal = "a compressed Teledisk image of version 1.x (LZW), which is not read";
        return false;
    }
    // Declared out here because the cursor points into it until the last track is read.
    std::vector<uint8_t> expanded;
    td::Cursor in{bytes + header_size, size - header_size};
    if (compressed) {
        // Fails only on the limit. A compressed stream that stops early still expands, and is
        // refused later if a comment, track or sector comes up short.
        if (!lzhuf::expand(in.at, in.left, expanded, 2 * largest_sector_image)) {
            refusal = "the Teledisk image expands to more than a floppy's sectors";
            return false;
        }
        in = {expanded.data(), expanded.size()};
    }
    if ((bytes[7] & comment_flag) != 0) {
        const uint8_t* comment = in.take(comment_header_size);
        if (comment == nullptr || in.take(get_le16(comment + 2)) == nullptr) {
            refusal = "the Teledisk image is cut short in its comment";
            return false;
        }
    }
    return parse_tracks(in, sectors, refusal);
}

} // namespace dos::host
