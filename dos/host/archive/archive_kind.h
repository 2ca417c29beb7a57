// The archives read through libarchive as a drive reads them: 7z, LHA
// (header levels 0 to 2), CAB and tar (bare, gzip, bzip2, xz), their
// members a tree in stored order (members/).
#pragma once

#include "dos/host/drives/directory_snapshot.h"
#include "dos/host/drives/dos_path.h"
#include "dos/host/drives/drive.h"
#include "dos/host/drives/image_reader.h"

namespace dos::host::libarchive_kind {

// True when image begins with the signature of one of the families.
bool recognises(ImageReader& image);

// The current directory cwd of the archive into snapshot; false, with the
// fault, when the archive is refused or cwd is not in it.
bool read_directory(ImageReader& image, const DosPath& cwd, DirectorySnapshot& snapshot,
                    DriveFault& fault);

} // namespace dos::host::libarchive_kind
