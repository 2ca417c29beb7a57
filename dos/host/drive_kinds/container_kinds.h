// The virtual-disk containers an image file may be (vdisk/), tried in
// order before the image kinds: the first that recognises the file opens
// it, and the disk inside is then read as any image is.
#pragma once

#include "dos/host/drives/image_reader.h"
#include "dos/host/vdisk/container.h"

#include <string_view>

namespace dos::host {

// The disk inside file's container, or the container's refusal; neither
// when file is no container (it is then the disk itself). path is where
// file is, for a container that reads files beside it.
ContainerOpen unwrap_container(ImageReader& file, std::string_view path = {});

} // namespace dos::host
