// The records of a CD directory, in the order they are stored. A record
// never crosses a sector: a zero length byte means the rest of the sector
// is padding. A damaged record (shorter than 34 bytes, shorter than its
// identifier or without one, or running past its sector's end) ends the
// directory there, and so does a "." record past the first, which begins
// another directory.
#pragma once

#include "dos/host/cdrom/cd_descriptor.h"
#include "dos/host/drives/image_reader.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace dos::host {

// The flags of a record.
inline constexpr uint8_t cd_hidden = 0x01;
inline constexpr uint8_t cd_directory = 0x02;
inline constexpr uint8_t cd_associated = 0x04;
inline constexpr uint8_t cd_more_extents = 0x80; // not the last record of its file

struct CdRecord {
    uint8_t flags;
    CdDirectory data;            // where its data lies (after its extended attribute record)
    const uint8_t* date;         // year from 1900, month, day, hour, minute, second
    std::string_view identifier; // as stored: "NAME.EXT;1", 00h for ".", 01h for ".."
};

// The records a directory holds for itself (".", 00h) and its parent ("..", 01h).
inline bool dot_record(std::string_view identifier) {
    return identifier.size() == 1 && (identifier[0] == '\0' || identifier[0] == '\1');
}

// Takes one record; false to stop the walk.
using CdRecordTaker = std::function<bool(const CdRecord&)>;

// Hands the records among the length bytes of one sector's data to take;
// false when the walk must stop (damage, or take said so).
bool take_sector_records(const uint8_t* data, std::size_t length, CdFormat format,
                         const CdRecordTaker& take);

// Every record of directory, read from sectors (2048-byte sectors) piece by
// piece: as much of it as the image holds.
void walk_cd_directory(ImageReader& sectors, CdFormat format, const CdDirectory& directory,
                       const CdRecordTaker& take);

} // namespace dos::host
