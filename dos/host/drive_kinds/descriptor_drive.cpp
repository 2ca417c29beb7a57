/*
 * Turns a small descriptor file into a directory listing of the disc it describes. A listing loads
 * the whole descriptor, gets from it the place of the data track and the data file's name, finds
 * that file beside the descriptor, and hands it with the track's layout to the CD track reader.
 * Each step that fails puts its reason into the fault and ends the listing. Nothing is kept
 * between listings but the path and the current directory.
 */
#include "dos/host/drive_kinds/descriptor_drive.h"

#include "dos/host/alcohol/mds.h"
#include "dos/host/cdrom/cd_image.h"
#include "dos/host/clonecd/ccd_sheet.h"
#include "dos/host/drives/host_files.h"

#include <cerrno>
#include <cstring>

namespace dos::host {

namespace {

// The name of the file at path less its extension.
std::string stem_of(std::string_view path) {
    // Both separators count, so the last of either ends the directory part. Only the last
    // extension goes: "cd/GAME.V1.ccd" gives "GAME.V1". A name whose only dot comes first, such as
    // ".ccd", is kept whole.
    const std::size_t slash = path.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    return std::string(dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot));
}

// The descriptor's bytes, or false with the reason.
bool read_descriptor(const std::string& path, std::string& bytes, std::string& reason) {
    const ImageFileOpen opened = open_image_file(path);
    if (opened.refusal != ImageFileOpen::Refusal::none) {
        reason = "the descriptor cannot be read: " +
                 (opened.reason.empty() ? std::string("not a regular file") : opened.reason);
        return false;
    }
    // Checked before the buffer is sized, so that a huge file costs no memory; exactly 1 MiB still
    // passes.
    if (opened.file->size() > longest_descriptor) {
        reason = "too large for a disc descriptor: more than 1 MiB";
        return false;
    }
    bytes.assign(static_cast<std::size_t>(opened.file->size()), '\0');
    if (!opened.file->read(0, reinterpret_cast<uint8_t*>(bytes.data()), bytes.size())) {
        reason = "the descriptor cannot be read";
        return false;
    }
    return true;
}

// Where the descriptor's data track is and the name of its file.
bool describe(const std::string& path, std::string_view bytes, DataTrackPlace& place,
              std::string& file, std::string& reason) {
    if (looks_like_alcohol(bytes)) {
        if (!parse_mds(bytes, place, file, reason)) {
            return false;
        }
        // A name that begins "*." stands for the descriptor's own stem: for "GAME.mds", "*.mdf"
        // loses its star and becomes "GAME.mdf".
        if (file.size() >= 2 && file[0] == '*' && file[1] == '.') {
            file = stem_of(path) + file.substr(1);
        }
        return true;
    }
    // The sheet's parser gives back no file name, so the name is made from the descriptor's.
    // Whatever is not Alcohol comes here, and the parser decides whether it is a sheet at all.
    file = stem_of(path) + ".img";
    return parse_clonecd_sheet(bytes, place, reason);
}

} // namespace

bool is_disc_descriptor(std::string_view path, std::string_view head) {
    return looks_like_alcohol(head) || looks_like_clonecd(path, head);
}

bool DiscDescriptorDrive::read_directory(DirectorySnapshot& snapshot, DriveFault& fault) {
    fault = {DriveFault::Setting::drive, ""};
    std::string bytes;
    DataTrackPlace place;
    std::string name;
    if (!read_descriptor(path_, bytes, fault.reason) ||
        !describe(path_, bytes, place, name, fault.reason)) {
        return false;
    }
    const std::string path = file_beside(path_, name);
    ImageFileOpen opened;
    // An empty path means nothing was found beside the descriptor; it is reported with the
    // system's text for a missing file, as a failed open would be.
    if (path.empty()) {
        opened.refusal = ImageFileOpen::Refusal::cannot_open;
        opened.reason = std::strerror(ENOENT);
    } else {
        opened = open_image_file(path);
    }
    if (opened.refusal != ImageFileOpen::Refusal::none) {
        fault.reason = "the descriptor's file " + name + " cannot be opened: " +
                       (opened.reason.empty() ? std::string("not a regular file") : opened.reason);
        return false;
    }
    // Also refuses an empty data file, where even a start of 0 is not below the size.
    if (place.start >= opened.file->size()) {
        fault.reason = "the data track starts past the end of its file " + name;
        return false;
    }
    const TrackLayout layout{place.start, place.end, place.stride, place.data_at};
    return read_cd_track_directory(*opened.file, layout, cwd_, snapshot, fault);
}

} // namespace dos::host
