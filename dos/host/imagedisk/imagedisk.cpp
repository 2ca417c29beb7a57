/*
 * Decodes the bytes of an ImageDisk floppy image into a flat list of sectors. parse_imagedisk
 * skips the header text, then runs parse_track over one shared cursor until no bytes are left.
 * Each call must consume exactly one track, since the next begins where the cursor stops. The
 * first refusal ends the parse, and sectors decoded before it stay in the caller's list.
 */
#include "dos/host/imagedisk/imagedisk.h"

#include "dos/host/drives/byte_cursor.h"

#include <array>
#include <cstring>

namespace dos::host {

namespace {

constexpr uint8_t end_of_header = 0x1A;
constexpr uint8_t highest_mode = 5;
constexpr uint8_t largest_size_code = 6;
constexpr uint8_t highest_record = 8;
constexpr uint8_t cylinder_map_flag = 0x80;
constexpr uint8_t head_map_flag = 0x40;
constexpr uint8_t head_bits = 0x3F;

using Cursor = ByteCursor;

constexpr const char* cut_short = "the ImageDisk image is cut short in a track";

// One track's sectors, from its header on.
bool parse_track(Cursor& in, std::vector<RecordedSector>& sectors, const char*& refusal) {
    const uint8_t* header = in.take(5);
    if (header == nullptr) {
        refusal = cut_short;
        return false;
    }
    const uint8_t mode = header[0];
    const uint8_t cylinder = header[1];
    const uint8_t head = header[2];
    const uint8_t count = header[3];
    const uint8_t size_code = header[4];
    // The map flags are masked off before the range check: 81h is head 1 with a cylinder map.
    if (mode > highest_mode || (head & head_bits) > 1) {
        refusal = "an ImageDisk track of a mode or head that is none";
        return false;
    }
    if (size_code > largest_size_code) {
        refusal = "an ImageDisk track of sectors whose size code is over 6 (8 KiB)";
        return false;
    }
    // Code 0 gives 128 bytes, code 2 gives 512 and code 6 gives 8192.
    const uint32_t size = uint32_t{128} << size_code;
    const uint8_t* numbers = in.take(count);
    // The maps' contents go unused, but their bytes must be taken to reach the first record type.
    if (numbers == nullptr || ((head & cylinder_map_flag) != 0 && in.take(count) == nullptr) ||
        ((head & head_map_flag) != 0 && in.take(count) == nullptr)) {
        refusal = cut_short;
        return false;
    }
    for (unsigned i = 0; i < count; ++i) {
        const uint8_t* type = in.take(1);
        if (type == nullptr) {
            refusal = cut_short;
            return false;
        }
        if (*type > highest_record) {
            refusal = "an ImageDisk sector of a record type that is none";
            return false;
        }
        RecordedSector sector{
            cylinder, static_cast<uint8_t>(head & head_bits), numbers[i], size, {}};
        // Type 0 leaves bytes empty, so the sector is still listed, with its size but no data.
        if (*type != 0) {
            // With 512-byte sectors, type 1 takes 512 bytes, while type 2 takes one and repeats it
            // 512 times.
            const bool whole = (*type & 1) != 0;
            const uint8_t* data = in.take(whole ? size : 1);
            if (data == nullptr) {
                refusal = cut_short;
                return false;
            }
            if (whole) {
                sector.bytes.assign(data, data + size);
            } else {
                sector.bytes.assign(size, *data);
            }
        }
        sectors.push_back(std::move(sector));
    }
    return true;
}

} // namespace

bool recognises_imagedisk(ImageReader& file) {
    std::array<uint8_t, 4> magic{};
    return file.read(0, magic.data(), magic.size()) && std::memcmp(magic.data(), "IMD ", 4) == 0;
}

bool parse_imagedisk(const uint8_t* bytes, std::size_t size, std::vector<RecordedSector>& sectors,
                     const char*& refusal) {
    // memchr must not get a null pointer, even for a size of 0.
    const auto* end =
        size == 0 ? nullptr : static_cast<const uint8_t*>(std::memchr(bytes, end_of_header, size));
    if (end == nullptr) {
        refusal = "the ImageDisk header text has no end (1Ah)";
        return false;
    }
    // A 1Ah at offset 29 of 100 bytes leaves 70 for the tracks.
    Cursor in{end + 1, size - static_cast<std::size_t>(end + 1 - bytes)};
    while (in.left > 0) {
        if (!parse_track(in, sectors, refusal)) {
            return false;
        }
    }
    return true;
}

} // namespace dos::host
