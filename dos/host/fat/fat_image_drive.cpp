#include "dos/host/fat/fat_image_drive.h"

#include "dos/host/fat/fat_directory.h"
#include "dos/host/fat/fat_volume.h"
#include "dos/host/fat/image_reader.h"

#include <unistd.h>

namespace dos::host {

FatImageDrive::~FatImageDrive() {
    close(fd_);
}

bool FatImageDrive::read_current_directory(DirectorySnapshot& snapshot) {
    // The image is looked at afresh every time: it may have changed.
    FileImageReader image(fd_);
    const std::optional<FatVolume> volume = find_fat_volume(image);
    if (!volume) {
        return false;
    }
    read_root_directory(*volume, image, snapshot);
    return true;
}

} // namespace dos::host
