/*
 * Gives floppy recordings and Nero images the form of a plain disk that can be read by offset. A
 * floppy recording is read whole into memory, parsed into sectors and laid out as a new disk; a
 * Nero image is not copied, but read through a view of its data track. On failure the disk stays
 * null and the refusal carries the reason.
 */
#include "dos/host/drive_kinds/recorded_containers.h"

#include "dos/host/cdrom/cd_track.h"
#include "dos/host/drives/sector_image.h"
#include "dos/host/imagedisk/imagedisk.h"
#include "dos/host/nero/nero.h"
#include "dos/host/teledisk/teledisk.h"

#include <vector>

namespace dos::host {

namespace {

using Parse = bool (*)(const uint8_t*, std::size_t, std::vector<RecordedSector>&, const char*&);

ContainerOpen laid_out(ImageReader& file, Parse parse, const char* unreadable) {
    ContainerOpen result;
    std::vector<uint8_t> bytes;
    if (!read_recorded_file(file, bytes)) {
        result.refusal = unreadable;
        return result;
    }
    std::vector<RecordedSector> sectors;
    // The parser writes its reason straight into the result, so a failed parse needs no further
    // step; laying out the sectors can still refuse afterwards.
    if (parse(bytes.data(), bytes.size(), sectors, result.refusal)) {
        result.disk = lay_out_sectors(sectors, result.refusal);
    }
    return result;
}

} // namespace

ContainerOpen open_imagedisk_container(ImageReader& file) {
    return laid_out(file, parse_imagedisk, "the ImageDisk image cannot be read or is over 128 MiB");
}

ContainerOpen open_teledisk_container(ImageReader& file) {
    return laid_out(file, parse_teledisk, "the Teledisk image cannot be read or is over 128 MiB");
}

ContainerOpen open_nero_container(ImageReader& file) {
    ContainerOpen result;
    DataTrackPlace place;
    if (find_nero_data_track(file, place, result.refusal)) {
        result.disk = std::make_unique<TrackReader>(
            file, TrackLayout{place.start, place.end, place.stride, place.data_at});
    }
    return result;
}

} // namespace dos::host
