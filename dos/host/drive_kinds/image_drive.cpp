#include "dos/host/drive_kinds/image_drive.h"

#include "dos/host/drive_kinds/image_kinds.h"
#include "dos/host/drives/image_reader.h"

#include <unistd.h>

namespace dos::host {

ImageDrive::~ImageDrive() {
    close(fd_);
}

bool ImageDrive::read_directory(DirectorySnapshot& snapshot, DriveFault& fault) {
    // The image is looked at afresh every time: it may have changed.
    FileImageReader image(fd_);
    return read_image_directory(image, cwd_, snapshot, fault);
}

} // namespace dos::host
