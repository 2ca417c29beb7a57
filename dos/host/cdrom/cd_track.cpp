/*
 * Finds how a data track's sectors lie in a file and presents them as one run of 2048-byte
 * sectors. probe_track works out a TrackLayout from sector 16; TrackReader takes such a layout,
 * counts the usable sectors once in its constructor and maps reads onto the file through it.
 */
#include "dos/host/cdrom/cd_track.h"

#include "dos/host/cdrom/cd_descriptor.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace dos::host {

namespace {

constexpr std::array<uint8_t, 12> sync_bytes = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
constexpr std::size_t mode_byte = 15;

bool descriptor_at(ImageReader& file, uint64_t offset) {
    std::array<uint8_t, cd_sector> sector{};
    return file.read(offset, sector.data(), sector.size()) &&
           descriptor_format(sector.data()) != CdFormat::none;
}

} // namespace

std::optional<TrackLayout> probe_track(ImageReader& file) {
    if (descriptor_at(file, first_descriptor_sector * cd_sector)) {
        return TrackLayout{};
    }
    // Sector 16 begins at byte 16 x 2352 = 37632 here, against 32768 with plain sectors.
    const uint64_t raw = first_descriptor_sector * raw_sector;
    std::array<uint8_t, mode2_form1_data> head{};
    if (!file.read(raw, head.data(), head.size()) ||
        !std::equal(sync_bytes.begin(), sync_bytes.end(), head.begin())) {
        return std::nullopt;
    }
    TrackLayout layout{0, UINT64_MAX, raw_sector, 0};
    switch (head[mode_byte]) {
    case 1:
        layout.data_at = mode1_data;
        break;
    case 2:
        layout.data_at = mode2_form1_data;
        break;
    default:
        return std::nullopt;
    }
    // Other raw data sectors have the sync bytes and a mode as well, so the descriptor itself must
    // also be there.
    if (!descriptor_at(file, raw + layout.data_at)) {
        return std::nullopt;
    }
    return layout;
}

TrackReader::TrackReader(ImageReader& file, const TrackLayout& layout)
    : file_(file), layout_(layout), sectors_(0) {
    const uint64_t end = std::min(layout.end, file.size());
    const uint64_t needed = uint64_t{layout.data_at} + cd_sector;
    // These tests keep the unsigned subtractions from wrapping and rule out a stride of 0. The
    // last sector needs its data but not the bytes after it: 47040 bytes of raw mode 1 give (47040
    // - 2064) / 2352 + 1 = 20 sectors.
    if (layout.stride >= needed && end >= layout.start && end - layout.start >= needed) {
        sectors_ = (end - layout.start - needed) / layout.stride + 1;
    }
}

bool TrackReader::read(uint64_t offset, uint8_t* out, std::size_t length) {
    if (layout_.stride == cd_sector) {
        // Compared this way round, no sum of offset and length can overflow.
        return offset <= size() && length <= size() - offset &&
               file_.read(layout_.start + layout_.data_at + offset, out, length);
    }
    // The data of neighbouring sectors is not adjacent in the file, so a read is split by sector.
    // In raw mode 1, byte 32769 is byte 1 of sector 16, at 37632 + 16 + 1 = 37649 in the file.
    return read_by_blocks(size(), cd_sector, offset, out, length,
                          [this](uint64_t sector, uint64_t within, uint8_t* to, std::size_t piece) {
                              return file_.read(layout_.start + sector * layout_.stride +
                                                    layout_.data_at + within,
                                                to, piece);
                          });
}

} // namespace dos::host
