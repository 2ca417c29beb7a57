// Teledisk (.td0) floppy images: a 12-byte header ("TD", or "td" when all
// that follows it is in the advanced compression of lzhuf.h), an optional
// comment block, then each track's header and its sectors, each a header
// and (unless it says there is none) a data block: raw, a 2-byte pattern
// repeated, or runs of literal bytes and repeated fragments. A track of
// FFh sectors ends the image. Version 1.x images marked "td" were
// compressed with LZW, which is not read.
#pragma once

#include "dos/host/drives/image_reader.h"
#include "dos/host/drives/sector_image.h"

#include <cstdint>
#include <vector>

namespace dos::host {

// "TD" or "td" at byte 0.
bool recognises_teledisk(ImageReader& file);

// The sectors of the image bytes, placed by their track's cylinder and
// head; false, with the refusal, when the header's checksum is wrong, the
// image is of version 1.x and compressed, or a track, sector or data block
// is cut short or of an encoding that is none.
bool parse_teledisk(const uint8_t* bytes, std::size_t size, std::vector<RecordedSector>& sectors,
                    const char*& refusal);

} // namespace dos::host
