// ImageDisk (.imd) floppy images: a header text ended by 1Ah, then each
// track: its mode, cylinder, head (with flags for the optional maps), sector
// count and size code, the sector numbering map, the optional cylinder and
// head maps, and for each sector a record type followed by its data (0 no
// data; odd: the whole sector; even: one byte that fills it).
#pragma once

#include "dos/host/drives/image_reader.h"
#include "dos/host/drives/sector_image.h"

#include <cstdint>
#include <vector>

namespace dos::host {

// "IMD " at byte 0.
bool recognises_imagedisk(ImageReader& file);

// The sectors of the image bytes, placed by the track's own cylinder and
// head; false, with the refusal, when a track is cut short, has a mode,
// head or record type that is none, or a size code over 6 (8 KiB).
bool parse_imagedisk(const uint8_t* bytes, std::size_t size, std::vector<RecordedSector>& sectors,
                     const char*& refusal);

} // namespace dos::host
