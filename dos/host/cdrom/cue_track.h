// The drive's track of a cue sheet: the first data track, and where its
// sectors lie in its file. A frame's byte in a file counts the frames
// before it at the sector size of the track each belongs to (a track's
// frames run from its INDEX 00, or INDEX 01 without one, to the next
// track's).
#pragma once

#include "dos/host/cdrom/cd_track.h"
#include "dos/host/cdrom/cue_sheet.h"

#include <string>

namespace dos::host {

struct CueDataTrack {
    std::string file; // as the sheet names it
    unsigned number = 0;
    TrackLayout layout; // its end where the next track of the file begins
};

// The first track that is not AUDIO; false, with the reason, when there is
// none or it has no INDEX 01.
bool first_data_track(const CueSheet& sheet, CueDataTrack& track, std::string& reason);

// A track's number as a sheet writes it: "01".
std::string track_number(unsigned number);

// The track's layout without its place: its sector size and data offset.
TrackLayout sector_layout(TrackMode mode);

} // namespace dos::host
