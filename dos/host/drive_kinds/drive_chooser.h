// The chooser of drive kinds: what a drive setting names decides which
// kind of drive stands behind the letter. A directory is a host directory
// drive; a regular file is a disk image, of the kinds image_kinds.h tries.
// The host hands open_drive to its drive table.
#pragma once

#include "dos/host/drives/dos_path.h"
#include "dos/host/drives/drive.h"

#include <memory>

namespace dos::host {

// The drive behind one setting (a path) with its current directory, or
// nullptr, with the fault, when there is none.
std::unique_ptr<Drive> open_drive(const char* path, const DosPath& cwd, DriveFault& fault);
// The same at the root.
std::unique_ptr<Drive> open_drive(const char* path);

} // namespace dos::host
