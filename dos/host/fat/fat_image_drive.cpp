/*
 * Lists the current directory of a FAT image in three steps: find the volume, follow cwd_ to its
 * first cluster, read the entries there. The drive owns the descriptor and closes it, while each
 * listing makes a short-lived reader over it.
 */
#include "dos/host/fat/fat_image_drive.h"

#include "dos/host/fat/fat_directory.h"
#include "dos/host/fat/fat_path.h"
#include "dos/host/fat/image_reader.h"
#include "dos/host/fat/partition_table.h"

#include <unistd.h>

namespace dos::host {

FatImageDrive::~FatImageDrive() {
    close(fd_);
}

bool FatImageDrive::read_directory(DirectorySnapshot& snapshot, DriveFault& fault) {
    // The image is looked at afresh every time: it may have changed.
    FileImageReader image(fd_);
    const VolumeLookup found = look_for_fat_volume(image);
    if (!found.volume) {
        fault = {DriveFault::Setting::drive, image_fault_text(found.fault)};
        return false;
    }
    uint32_t directory = root_directory;
    // find_directory is given only the reason to fill, so the setting at fault is added here.
    if (!find_directory(*found.volume, image, cwd_, directory, fault.reason)) {
        fault.setting = DriveFault::Setting::cwd;
        return false;
    }
    read_fat_directory(*found.volume, image, directory, snapshot);
    return true;
}

} // namespace dos::host
