// A CD's data track as consecutive 2048-byte sectors, whatever the file
// holds per sector: plain 2048-byte sectors (an .iso), raw 2352-byte ones
// (sync, header, then the data at byte 16 in mode 1, or at byte 24 after
// the subheader in mode 2 form 1) or 2336-byte mode 2 ones (data at 8).
#pragma once

#include "dos/host/drives/image_reader.h"

#include <cstdint>
#include <optional>

namespace dos::host {

// Where the track lies in its file and how its sectors are laid out.
struct TrackLayout {
    uint64_t start = 0;        // byte of the file where its first sector begins
    uint64_t end = UINT64_MAX; // where the next track begins (or the file ends)
    uint32_t stride = 2048;    // bytes a sector takes in the file
    uint32_t data_at = 0;      // where a sector's 2048 data bytes begin
};

inline constexpr uint32_t raw_sector = 2352;
inline constexpr uint32_t mode2_sector = 2336;
inline constexpr uint32_t mode1_data = 16;
inline constexpr uint32_t mode2_form1_data = 24;
inline constexpr uint32_t mode2_2336_data = 8;

// The layout of a bare image file whose sector 16 holds a volume
// descriptor: 2048-byte sectors, or raw 2352-byte sectors (sync bytes and
// mode in the header); none when it holds no descriptor in either.
std::optional<TrackLayout> probe_track(ImageReader& file);

// The track's data sectors, one after another: byte 2048 x N + k is byte
// k of sector N. Sectors end where the track or the file ends; one cut
// short is not there.
class TrackReader : public ImageReader {
  public:
    // file stays the caller's and must outlive the reader.
    TrackReader(ImageReader& file, const TrackLayout& layout);
    uint64_t size() const override { return sectors_ * 2048; }
    bool read(uint64_t offset, uint8_t* out, std::size_t length) override;

  private:
    ImageReader& file_;
    TrackLayout layout_;
    uint64_t sectors_;
};

} // namespace dos::host
