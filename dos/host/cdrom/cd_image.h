// A CD image as a drive reads it: a file whose sector 16 holds a volume
// descriptor, in 2048-byte or raw 2352-byte sectors, or a data track whose
// place in its file a cue sheet gives. Its primary descriptor's directories
// only (no Joliet, no Rock Ridge names).
#pragma once

#include "dos/host/cdrom/cd_track.h"
#include "dos/host/drives/dos_path.h"
#include "dos/host/drives/drive.h"
#include "dos/host/drives/image_reader.h"

namespace dos::host {

namespace cdrom {
// True when image is a CD image: a volume descriptor in sector 16, of
// 2048-byte or raw 2352-byte sectors.
bool recognises(ImageReader& image);
// The current directory cwd of the CD image into snapshot; false, with the
// fault, when the image holds no usable volume or cwd is not in it.
bool read_directory(ImageReader& image, const DosPath& cwd, DirectorySnapshot& snapshot,
                    DriveFault& fault);
} // namespace cdrom

// The same for the data track of file that layout gives.
bool read_cd_track_directory(ImageReader& file, const TrackLayout& layout, const DosPath& cwd,
                             DirectorySnapshot& snapshot, DriveFault& fault);

} // namespace dos::host
