// Alcohol 120% descriptors (.mds): "MEDIA DESCRIPTOR" at 0, the offset of
// the session blocks at 50h; each session block (24 bytes) gives its count
// of track blocks and where they are; each track block (80 bytes) its mode
// (low nibble: 9 audio, Ah mode 1, Bh mode 2, Ch mode 2 form 1), whether
// the 96 subchannel bytes follow each sector, the point (track number or
// A0h-A2h), the sector size, the offset of its sectors in the .mdf and of
// its file name block (the name's offset, then 0 for 8-bit or 1 for UTF-16
// text; "*.mdf" for the .mdf of the descriptor's own name).
#pragma once

#include "dos/host/drives/data_track.h"

#include <string>
#include <string_view>

namespace dos::host {

// "MEDIA DESCRIPTOR" at byte 0.
bool looks_like_alcohol(std::string_view head);

// The first data track of the first session: where it lies and the name of
// its file ("*.mdf" as given); false, with the reason, when a block is
// outside the descriptor, its mode is not read or there is no data track.
bool parse_mds(std::string_view bytes, DataTrackPlace& place, std::string& file,
               std::string& reason);

} // namespace dos::host
