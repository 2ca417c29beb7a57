// A ZIP archive as a drive reads it: its central directory only, read
// whole in one piece (never the members), its members a tree in the
// central directory's order (members/). Self-extracting archives and Zip64
// are read; a part of a multi-volume archive is refused.
#pragma once

#include "dos/host/drives/directory_snapshot.h"
#include "dos/host/drives/dos_path.h"
#include "dos/host/drives/drive.h"
#include "dos/host/drives/image_reader.h"
#include "dos/host/members/member_list.h"

namespace dos::host::zip_archive {

// True when image is a ZIP archive: an end record in its last 65,557
// bytes, or a local header at its start.
bool recognises(ImageReader& image);

// The archive's members into list; false, with the reason, when the
// central directory cannot be found or read. The list holds names that
// point into directory, which must outlive it.
bool read_members(ImageReader& image, std::vector<uint8_t>& directory, MemberList& list,
                  DriveFault& fault);

// The current directory cwd of the archive into snapshot; false, with the
// fault, when the archive is refused or cwd is not in it.
bool read_directory(ImageReader& image, const DosPath& cwd, DirectorySnapshot& snapshot,
                    DriveFault& fault);

} // namespace dos::host::zip_archive
