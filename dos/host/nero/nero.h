// Nero images (.nrg): the disc's sectors, then chunks that describe it,
// found through the footer: "NER5" and a 64-bit offset in the last 12
// bytes, or "NERO" and a 32-bit one in the last 8 (big-endian both). The
// tracks come from a disc-at-once chunk (DAOX, or DAOI of 32-bit offsets:
// each track's sector size, mode and its index 0, index 1 and end) or a
// track-at-once one (ETN2, or ETNF: each track's offset, length and mode).
#pragma once

#include "dos/host/drives/data_track.h"
#include "dos/host/drives/image_reader.h"

namespace dos::host {

// The footer's "NER5" or "NERO".
bool recognises_nero(ImageReader& file);

// Where the first data track lies in file; false, with the refusal, when
// the chunks are cut short or name no track, the first track that is not
// audio is of a mode not read, or there is no data track.
bool find_nero_data_track(ImageReader& file, DataTrackPlace& place, const char*& refusal);

// The same over the chunks' bytes (from the footer's offset to the footer).
bool parse_nero_chunks(const uint8_t* chunks, std::size_t size, DataTrackPlace& place,
                       const char*& refusal);

} // namespace dos::host
