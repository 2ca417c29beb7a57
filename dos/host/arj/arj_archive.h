// An ARJ archive as a drive reads it: its headers only, never the members'
// data, the members a tree in stored order (members/); names in the code
// page, DOS attributes and "\" paths where a DOS or Windows system made it.
#pragma once

#include "dos/host/drives/directory_snapshot.h"
#include "dos/host/drives/dos_path.h"
#include "dos/host/drives/drive.h"
#include "dos/host/drives/image_reader.h"

namespace dos::host::arj_archive {

// True when image begins as an ARJ main header does.
bool recognises(ImageReader& image);

// The current directory cwd of the archive into snapshot; false, with the
// fault, when the archive is refused or cwd is not in it.
bool read_directory(ImageReader& image, const DosPath& cwd, DirectorySnapshot& snapshot,
                    DriveFault& fault);

} // namespace dos::host::arj_archive
