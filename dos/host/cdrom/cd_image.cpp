/*
 * Reads one directory of a CD volume through stacked readers: TrackReader presents the file's
 * track as sectors, and VolumeSectors limits those to the volume. The descriptor is found first,
 * because it gives the format, root and size that the path search and the listing need. A plain
 * image has its layout probed, while read_cd_track_directory takes a layout from its caller.
 */
#include "dos/host/cdrom/cd_image.h"

#include "dos/host/cdrom/cd_descriptor.h"
#include "dos/host/cdrom/cd_listing.h"
#include "dos/host/cdrom/cd_path.h"

namespace dos::host {

bool cdrom::recognises(ImageReader& image) {
    return probe_track(image).has_value();
}

bool cdrom::read_directory(ImageReader& image, const DosPath& cwd, DirectorySnapshot& snapshot,
                           DriveFault& fault) {
    const std::optional<TrackLayout> layout = probe_track(image);
    if (!layout) {
        fault = {DriveFault::Setting::drive, "no CD volume descriptor in sector 16"};
        return false;
    }
    return read_cd_track_directory(image, *layout, cwd, snapshot, fault);
}

bool read_cd_track_directory(ImageReader& file, const TrackLayout& layout, const DosPath& cwd,
                             DirectorySnapshot& snapshot, DriveFault& fault) {
    TrackReader sectors(file, layout);
    const CdVolumeLookup found = find_cd_volume(sectors);
    if (found.fault != CdFault::none) {
        fault = {DriveFault::Setting::drive, cd_fault_text(found.fault)};
        return false;
    }
    // Directories are read no further than the volume reaches.
    VolumeSectors volume(sectors, found.volume.sectors);
    CdDirectory directory;
    // The search fills in fault.reason itself, so only the setting is added here: cwd is at fault,
    // not the drive.
    if (!find_cd_directory(volume, found.volume.format, found.volume.root, cwd, directory,
                           fault.reason)) {
        fault.setting = DriveFault::Setting::cwd;
        return false;
    }
    read_cd_directory(volume, found.volume.format, directory, snapshot);
    return true;
}

} // namespace dos::host
