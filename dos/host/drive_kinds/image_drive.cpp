#include "dos/host/drive_kinds/image_drive.h"

#include "dos/host/drive_kinds/container_kinds.h"
#include "dos/host/drive_kinds/image_kinds.h"
#include "dos/host/drives/host_files.h"
#include "dos/host/drives/image_reader.h"

namespace dos::host {

ImageDrive::~ImageDrive() {
    close_file(fd_);
}

bool ImageDrive::read_directory(DirectorySnapshot& snapshot, DriveFault& fault) {
    // The image is looked at afresh every time: it may have changed.
    FileImageReader file(fd_);
    const ContainerOpen container = unwrap_container(file);
    if (container.refusal != nullptr) {
        fault = {DriveFault::Setting::drive, container.refusal};
        return false;
    }
    return read_image_directory(container.disk ? *container.disk : file, cwd_, snapshot, fault);
}

} // namespace dos::host
