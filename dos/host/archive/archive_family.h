// The archives read through libarchive (7z, LHA, CAB, tar bare or in
// gzip, bzip2 or xz), each known by the signature at its start.
#pragma once

#include "dos/host/drives/image_reader.h"

#include <cstdint>

namespace dos::host {

enum class ArchiveFamily : uint8_t { none, seven_zip, lha, cab, tar, compressed_tar };

// The family whose signature image begins with, or none.
ArchiveFamily archive_family(ImageReader& image);

// The family's name in a line: "7z", "LHA", "CAB", "tar".
const char* family_name(ArchiveFamily family);

// The refusal of a family's archive that is never read, or nullptr: a
// cabinet that goes on a set from an earlier one, a tar volume that begins
// inside a member of the volume before (GNU tar's "M" header).
const char* family_refusal(ImageReader& image, ArchiveFamily family);

} // namespace dos::host
