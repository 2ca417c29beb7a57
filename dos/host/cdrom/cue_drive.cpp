/*
 * Lists a directory of the disc behind a cue sheet. Each listing reads and parses the sheet's
 * text, picks the first data track, opens the file holding it and leaves the walk to the CD track
 * code. Only the descriptor, the sheet's path and the current directory last between listings. A
 * step that fails ends the listing with its reason in the fault.
 */
#include "dos/host/cdrom/cue_drive.h"

#include "dos/host/cdrom/cd_image.h"
#include "dos/host/cdrom/cue_track.h"
#include "dos/host/drives/host_files.h"

#include <cerrno>
#include <cstring>

namespace dos::host {

namespace {

// The sheet's text, or false with the reason.
bool read_sheet(int fd, std::string& text, std::string& reason) {
    // One byte past the limit is asked for: a sheet of exactly 1048576 bytes passes, while got
    // reaching 1048577 shows a longer one without reading the rest.
    text.assign(longest_cue_sheet + 1, '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const std::ptrdiff_t n = read_file_at(fd, text.data() + got, text.size() - got, got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            reason = std::string("the cue sheet cannot be read: ") + std::strerror(errno);
            return false;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    if (got > longest_cue_sheet) {
        reason = "too large for a cue sheet: more than 1 MiB";
        return false;
    }
    text.resize(got);
    return true;
}

} // namespace

std::string file_beside_sheet(std::string_view sheet_path, std::string_view name) {
    return file_beside(sheet_path, name);
}

CueSheetDrive::~CueSheetDrive() {
    close_file(fd_);
}

bool CueSheetDrive::read_directory(DirectorySnapshot& snapshot, DriveFault& fault) {
    fault = {DriveFault::Setting::drive, ""};
    std::string text;
    CueSheet sheet;
    CueDataTrack track;
    if (!read_sheet(fd_, text, fault.reason) || !parse_cue_sheet(text, sheet, fault.reason) ||
        !first_data_track(sheet, track, fault.reason)) {
        return false;
    }
    const ImageFileOpen opened = open_file_beside(path_, track.file);
    if (opened.refusal == ImageFileOpen::Refusal::cannot_open) {
        fault.reason = "the cue sheet's file " + track.file + " cannot be opened: " + opened.reason;
        return false;
    }
    if (opened.refusal == ImageFileOpen::Refusal::not_regular) {
        fault.reason = "the cue sheet's file " + track.file + " is not a regular file";
        return false;
    }
    // file refers to what opened holds, so opened must last until the listing is done.
    ImageReader& file = *opened.file;
    // A start equal to the size is refused too, as no byte of the first sector would be there.
    if (track.layout.start >= file.size()) {
        fault.reason = "track " + track_number(track.number) + " starts past the end of its file " +
                       track.file;
        return false;
    }
    return read_cd_track_directory(file, track.layout, cwd_, snapshot, fault);
}

} // namespace dos::host
