// What opening a virtual-disk container gives: a reader of the disk inside
// it, which reads through the container file, or the reason the container
// is refused.
#pragma once

#include "dos/host/drives/image_reader.h"

#include <memory>

namespace dos::host {

struct ContainerOpen {
    std::unique_ptr<ImageReader> disk; // reads through the file it was opened on
    const char* refusal = nullptr;     // why there is no disk
};

} // namespace dos::host
