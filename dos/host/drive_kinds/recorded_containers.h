// The image files that are containers of another kind than a virtual disk:
// floppies recorded sector by sector (ImageDisk, Teledisk), whose sectors
// are laid out into the raw image the FAT kinds read, and Nero CD images,
// whose first data track is read as the 2048-byte sectors of an ISO.
#pragma once

#include "dos/host/drives/image_reader.h"
#include "dos/host/vdisk/container.h"

namespace dos::host {

ContainerOpen open_imagedisk_container(ImageReader& file);
ContainerOpen open_teledisk_container(ImageReader& file);
// The track reads through file, which must outlive it.
ContainerOpen open_nero_container(ImageReader& file);

} // namespace dos::host
