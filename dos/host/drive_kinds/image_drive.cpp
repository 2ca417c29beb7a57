#include "dos/host/drive_kinds/image_drive.h"

#include "dos/host/cdrom/cd_image.h"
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
    const ContainerOpen container = unwrap_container(file, path_);
    if (container.refused()) {
        fault = {DriveFault::Setting::drive, container.why()};
        return false;
    }
    if (container.cd_track) {
        // A CD's frames: its data track is read as a cue sheet's is.
        const ContainerCdTrack& t = *container.cd_track;
        return read_cd_track_directory(*container.disk,
                                       TrackLayout{t.start, t.end, t.stride, t.data_at}, cwd_,
                                       snapshot, fault);
    }
    return read_image_directory(container.disk ? *container.disk : file, cwd_, snapshot, fault);
}

} // namespace dos::host
