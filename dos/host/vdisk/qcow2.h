// qcow2 containers (QEMU's), versions 2 and 3: a guest offset goes through
// the L1 table to an L2 table to a cluster of the file. Unallocated
// clusters and version 3's zero clusters read as zeros; compressed
// clusters are inflated. Refused: a backing file (not read), encryption,
// incompatible features this reader does not know, other versions.
#pragma once

#include "dos/host/drives/image_reader.h"
#include "dos/host/vdisk/container.h"

namespace dos::host {

// "QFI" FBh at byte 0.
bool recognises_qcow2(ImageReader& file);

// The disk inside, reading through file (which must outlive it), or the
// reason it is refused.
ContainerOpen open_qcow2(ImageReader& file);

} // namespace dos::host
