/*
 * Decides from a path which drive object serves it. The path is opened once: a directory becomes a
 * host directory drive, and a regular file's first bytes are tested for a cue sheet, then for a
 * descriptor, before it is taken as a disk image. The open file passes to the drive that reads it,
 * or is closed here.
 */
#include "dos/host/drive_kinds/drive_chooser.h"

#include "dos/host/cdrom/cue_drive.h"
#include "dos/host/cdrom/cue_sheet.h"
#include "dos/host/drive_kinds/descriptor_drive.h"
#include "dos/host/drive_kinds/image_drive.h"
#include "dos/host/drives/host_files.h"
#include "dos/host/host_dir/host_directory_drive.h"

#include <array>
#include <string_view>

namespace dos::host {

namespace {

// A cue sheet is known by its name or by its first keyword.
bool is_cue_sheet(int fd, const char* path) {
    std::array<char, 512> head{};
    // A read that fails or finds an empty file gives an empty head, which leaves the path as the
    // only thing to judge by.
    const std::ptrdiff_t got = read_file_at(fd, head.data(), head.size(), 0);
    return looks_like_cue_sheet(
        path, std::string_view(head.data(), got > 0 ? static_cast<std::size_t>(got) : 0));
}

// A CloneCD or Alcohol descriptor is known by its name or its first bytes.
bool is_descriptor(int fd, const char* path) {
    std::array<char, 512> head{};
    const std::ptrdiff_t got = read_file_at(fd, head.data(), head.size(), 0);
    return is_disc_descriptor(
        path, std::string_view(head.data(), got > 0 ? static_cast<std::size_t>(got) : 0));
}

} // namespace

std::unique_ptr<Drive> open_drive(const char* path, const DosPath& cwd, DriveFault& fault) {
    fault = {DriveFault::Setting::drive, ""};
    if (path == nullptr || *path == '\0') {
        fault.reason = "no path";
        return nullptr;
    }
    const DrivePathOpen opened = open_drive_path(path);
    switch (opened.kind) {
    case DrivePathOpen::Kind::cannot_open:
        fault.reason = opened.reason;
        return nullptr;
    case DrivePathOpen::Kind::directory:
        // The root is looked up by its path again at every listing.
        return std::make_unique<HostDirectoryDrive>(path, cwd);
    case DrivePathOpen::Kind::regular:
        if (is_cue_sheet(opened.fd, path)) {
            return std::make_unique<CueSheetDrive>(opened.fd, path, cwd);
        }
        // The image drive takes a regular file without looking at it, so the text formats must be
        // asked first. An unknown file therefore fails at its listing, not here.
        if (is_descriptor(opened.fd, path)) {
            // This drive opens the descriptor again by path at every listing, so the descriptor
            // opened here has no further owner.
            close_file(opened.fd);
            return std::make_unique<DiscDescriptorDrive>(path, cwd);
        }
        return std::make_unique<ImageDrive>(opened.fd, cwd, path);
    case DrivePathOpen::Kind::other:
        break;
    }
    close_file(opened.fd);
    fault.reason = "neither a directory nor a disk image file";
    return nullptr;
}

std::unique_ptr<Drive> open_drive(const char* path) {
    DriveFault fault;
    // The reason is dropped: the caller learns of a failure only by nullptr.
    return open_drive(path, DosPath{}, fault);
}

} // namespace dos::host
