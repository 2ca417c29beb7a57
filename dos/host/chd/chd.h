// CHD files (MAME's compressed hunks of data), version 5, as a container:
// a hard disk's logical bytes as a disk, or a CD's frames with the place
// of its first data track (from the CHT2 or CHTR track entries). A child
// CHD reads its parent, found beside it by the SHA-1 it names.
#pragma once

#include "dos/host/drives/image_reader.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace dos::host {

// "MComprHD" at byte 0.
bool recognises_chd(ImageReader& file);

// A CD's first data track in the frames of 2448 bytes: the byte of its
// first sector, the byte where it ends, where a frame's data begins.
struct ChdCdTrack {
    uint64_t start = 0;
    uint64_t end = 0;
    uint32_t frame_bytes = 0;
    uint32_t data_at = 0;
};

struct ChdOpen {
    std::unique_ptr<ImageReader> disk;  // the logical bytes, reading through the file
    std::string refusal;                // why there is no disk
    std::optional<ChdCdTrack> cd_track; // set for a CD
};

// The disk inside file, the CHD at path (whose folder holds its parent),
// reading through file (which must outlive it); or the one-line refusal:
// a version other than 5, an unknown codec or one this build lacks, a
// damaged header, map or metadata, a parent not found or a loop of them.
ChdOpen open_chd(ImageReader& file, std::string_view path);

} // namespace dos::host
