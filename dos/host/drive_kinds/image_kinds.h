// The kinds of disk image a drive may be, tried in order at every listing:
// the first kind that recognises the image reads it.
#pragma once

#include "dos/host/drives/directory_snapshot.h"
#include "dos/host/drives/dos_path.h"
#include "dos/host/drives/drive.h"
#include "dos/host/drives/image_reader.h"

namespace dos::host {

// The directory cwd of the image into snapshot, read by the first kind
// that recognises it; false, with the fault, when that kind cannot read it
// or no kind recognises the image.
bool read_image_directory(ImageReader& image, const DosPath& cwd, DirectorySnapshot& snapshot,
                          DriveFault& fault);

} // namespace dos::host
