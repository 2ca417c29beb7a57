// The metadata of a CHD file: a chain of entries (a tag, a flags byte, a
// 24-bit length, the offset of the next) each followed by its bytes. A CD
// says its tracks in text entries: CHT2 ("TRACK:1 TYPE:MODE1_RAW
// SUBTYPE:NONE FRAMES:1234 PREGAP:150 PGTYPE:VMODE1_RAW PGSUB:NONE
// POSTGAP:0") or the older CHTR (without the gaps).
#pragma once

#include "dos/host/drives/image_reader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dos::host::chd {

struct CdTrackInfo {
    uint32_t number = 0;
    std::string type;         // MODE1, MODE1_RAW, MODE2_RAW, AUDIO ...
    uint32_t frames = 0;      // frames kept in the CHD
    uint32_t pregap = 0;      // frames of pregap before the track's index 1
    bool pregap_kept = false; // PGTYPE begins with V: the pregap is among the frames
};

struct Metadata {
    bool cd = false;                 // CD track entries were found
    std::vector<CdTrackInfo> tracks; // in the order of the entries
};

// The metadata chain from offset (0: none), or false with the one-line
// refusal: an entry outside the file, a chain that loops, a track entry
// that does not parse, a CD in the oldest binary form (CHCD).
bool read_metadata(ImageReader& file, uint64_t offset, Metadata& metadata, std::string& why);

// Where the first data track's 2048-byte sectors are in the logical bytes
// (frames of 2448 bytes, each track padded to 4 frames): the byte of its
// first sector, the byte where it ends, and where in a frame the data is.
struct DataTrack {
    uint32_t number = 0;
    uint64_t start = 0;
    uint64_t end = 0;
    uint32_t data_at = 0;
};
std::optional<DataTrack> first_data_track(const std::vector<CdTrackInfo>& tracks);

} // namespace dos::host::chd
