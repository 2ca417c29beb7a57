// VHD containers (Virtual PC's, and PC emulators'): a fixed disk, which is
// the file less its 512-byte footer, and a dynamic disk, whose blocks are
// found through its block table; a block never written reads as zeros.
// A differencing disk is refused: its parent is not read.
#pragma once

#include "dos/host/drives/image_reader.h"
#include "dos/host/vdisk/container.h"

namespace dos::host {

// The footer's "conectix" at the end of the file, or its copy at byte 0.
bool recognises_vhd(ImageReader& file);

// The disk inside, reading through file (which must outlive it), or the
// reason it is refused: a bad checksum, an unknown version or disk type, a
// differencing disk, a dynamic header or block table that cannot be used.
ContainerOpen open_vhd(ImageReader& file);

} // namespace dos::host
