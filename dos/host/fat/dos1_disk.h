// The floppies of DOS 1.x, which carry no BPB: the geometry follows from
// the FAT's first byte (the media descriptor, then FFh FFh) and the size of
// the image.
#pragma once

#include "dos/host/drives/image_reader.h"
#include "dos/host/fat/fat_volume.h"

#include <optional>

namespace dos::host {

// The volume of a whole image whose second sector opens a FAT of a DOS 1.x
// layout that matches the image's size exactly, whatever its first sector
// holds; none otherwise.
std::optional<FatVolume> dos1_volume(ImageReader& image);

} // namespace dos::host
