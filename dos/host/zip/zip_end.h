// Where a ZIP archive's central directory is: the end of central directory
// record, found in the last 65,557 bytes of the file (22 bytes and a
// comment of up to 65,535), and for a Zip64 archive its own end record,
// found through the locator just before the end record. Offsets are taken
// from the file's start even when a program stands before the archive (a
// self-extracting one): the central directory ends where the end record
// (or the Zip64 end record) begins, and any difference is that prefix.
#pragma once

#include "dos/host/drives/image_reader.h"

#include <cstdint>

namespace dos::host {

struct ZipDirectoryPlace {
    uint64_t offset = 0;  // of the first central record, in the file
    uint64_t size = 0;    // of the whole central directory
    uint64_t members = 0; // as the end record counts them
    const char* refusal = nullptr;
};

// True when file begins with a local header ("PK\3\4") or a split
// archive's mark ("PK\7\8"), or holds an end record in its last 65,557
// bytes and bears no boot signature at byte 510 (which makes it a disk).
bool looks_like_zip(ImageReader& file);

// The central directory's place, or the refusal: no end record, one that
// places the directory outside the file or counts more members than it
// can hold, a Zip64 end record that is not where its locator says, a part
// of a multi-volume archive.
ZipDirectoryPlace find_zip_directory(ImageReader& file);

} // namespace dos::host
