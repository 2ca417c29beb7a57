/*
 * Lists a directory of the disc that a cue sheet describes. Each listing reads the sheet through
 * the descriptor the drive holds, parses it, picks the first data track, finds and opens that
 * track's file, and hands file and layout to read_cd_track_directory. Nothing is kept between
 * listings but the sheet's descriptor, its path and the current directory.
 */
#include "dos/host/cdrom/cue_drive.h"

#include "dos/host/cdrom/cd_image.h"
#include "dos/host/cdrom/cue_track.h"
#include "dos/host/drives/image_reader.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dos::host {

namespace {

// The sheet's text, or false with the reason.
bool read_sheet(int fd, std::string& text, std::string& reason) {
    // One byte more than the limit, so that a sheet that is too long shows itself by filling it.
    text.assign(longest_cue_sheet + 1, '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        // pread leaves the descriptor's own position alone, so every listing starts at byte 0
        // again. It may return less than asked for, hence the loop.
        const ssize_t n = pread(fd, text.data() + got, text.size() - got, static_cast<off_t>(got));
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

// Closes the data file however the listing ends.
struct OpenFile {
    explicit OpenFile(int opened) : fd(opened) {}
    // A copy would close the same descriptor a second time.
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() { close(fd); }
    int fd;
};

bool is_absolute(std::string_view path) {
    return !path.empty() && path.front() == '/';
}

} // namespace

// For the sheet "/cd/game.cue" and the name "GAME.BIN", "/cd/GAME.BIN" is tried first, then "/cd/"
// is searched for an entry such as "game.bin". Only the last part of the path is matched in any
// case; its folders must be spelled exactly.
std::string file_beside_sheet(std::string_view sheet_path, std::string_view name) {
    const std::size_t sheet_slash = sheet_path.rfind('/');
    std::string path = is_absolute(name) || sheet_slash == std::string_view::npos
                           ? std::string(name)
                           : std::string(sheet_path.substr(0, sheet_slash + 1)) + std::string(name);
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) {
        return path;
    }
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return "";
    }
    std::string found;
    while (const dirent* entry = readdir(dir)) {
        if (same_ignoring_case(entry->d_name, base)) {
            // The "." stands in only for opendir; a path without a slash stays without one.
            found = (slash == std::string::npos ? "" : folder) + entry->d_name;
            break;
        }
    }
    closedir(dir);
    return found;
}

CueSheetDrive::~CueSheetDrive() {
    close(fd_);
}

bool CueSheetDrive::read_directory(DirectorySnapshot& snapshot, DriveFault& fault) {
    // Set up front, so that the steps below need to fill in only the reason.
    fault = {DriveFault::Setting::drive, ""};
    std::string text;
    CueSheet sheet;
    CueDataTrack track;
    if (!read_sheet(fd_, text, fault.reason) || !parse_cue_sheet(text, sheet, fault.reason) ||
        !first_data_track(sheet, track, fault.reason)) {
        return false;
    }
    const std::string path = file_beside_sheet(path_, track.file);
    // O_NONBLOCK keeps the open from waiting for a writer if the name is a FIFO, and O_NOCTTY
    // keeps a terminal from becoming the controlling one. What kind of file it is gets checked
    // after the open, on the descriptor itself.
    const int fd =
        path.empty() ? -1 : open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // With no path, open was not called and errno says nothing about this file, so ENOENT is
        // used.
        fault.reason = "the cue sheet's file " + track.file +
                       " cannot be opened: " + std::strerror(path.empty() ? ENOENT : errno);
        return false;
    }
    // Declared before the reader, so that the descriptor is closed only after the reader is gone.
    const OpenFile closing(fd);
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        fault.reason = "the cue sheet's file " + track.file + " is not a regular file";
        return false;
    }
    FileImageReader file(fd);
    // Such a track would otherwise be a view of no sectors, and the volume lookup's message could
    // not name the track or its file.
    if (track.layout.start >= file.size()) {
        fault.reason = "track " + track_number(track.number) + " starts past the end of its file " +
                       track.file;
        return false;
    }
    return read_cd_track_directory(file, track.layout, cwd_, snapshot, fault);
}

} // namespace dos::host
