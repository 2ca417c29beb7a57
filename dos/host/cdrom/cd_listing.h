// A CD directory as a search sees it: its records in stored order, "." and
// ".." never; directories and hidden records are no ordinary files, and
// associated records are skipped; the records of a file of several extents
// (80h on every one but the last) are one file, listed where it begins.
// Each file is read-only, with its size and the date of its record.
#pragma once

#include "dos/host/cdrom/cd_records.h"
#include "dos/host/drives/directory_snapshot.h"

namespace dos::host {

// The ordinary files of directory into out.
void read_cd_directory(ImageReader& sectors, CdFormat format, const CdDirectory& directory,
                       DirectorySnapshot& out);

// The DOS date and time (little-endian words) of a record's date bytes:
// years from 1900, month, day, hour, minute, second; zero before 1980 or
// for a date no calendar has.
void dos_date_time(const uint8_t* date, uint8_t* dos_date, uint8_t* dos_time);

} // namespace dos::host
