// CloneCD control files (.ccd): INI text whose [Entry N] sections are the
// disc's table of contents (Point: a track number or A0h-A2h, Control: 4
// for data, PLBA: where the point begins) and whose [TRACK N] sections
// give each track's MODE. The sectors are in the .img beside the file,
// raw 2352-byte ones from the disc's address 0; the .sub is not read.
#pragma once

#include "dos/host/drives/data_track.h"

#include <string>
#include <string_view>

namespace dos::host {

// A CloneCD control file by its name (.ccd in any case) or its first
// section, [CloneCD].
bool looks_like_clonecd(std::string_view path, std::string_view head);

// Where the first data track lies in the .img; false, with the reason,
// when the table names no data track or its mode is not 1 or 2.
bool parse_clonecd_sheet(std::string_view text, DataTrackPlace& place, std::string& reason);

} // namespace dos::host
