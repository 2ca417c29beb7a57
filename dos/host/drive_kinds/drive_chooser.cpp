#include "dos/host/drive_kinds/drive_chooser.h"

#include "dos/host/cdrom/cue_drive.h"
#include "dos/host/cdrom/cue_sheet.h"
#include "dos/host/drive_kinds/descriptor_drive.h"
#include "dos/host/drive_kinds/image_drive.h"
#include "dos/host/host_dir/host_directory_drive.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace dos::host {

namespace {

// A cue sheet is known by its name or by its first keyword.
bool is_cue_sheet(int fd, const char* path) {
    std::array<char, 512> head{};
    const ssize_t got = pread(fd, head.data(), head.size(), 0);
    return looks_like_cue_sheet(
        path, std::string_view(head.data(), got > 0 ? static_cast<std::size_t>(got) : 0));
}

// A CloneCD or Alcohol descriptor is known by its name or its first bytes.
bool is_descriptor(int fd, const char* path) {
    std::array<char, 512> head{};
    const ssize_t got = pread(fd, head.data(), head.size(), 0);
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
    // O_NONBLOCK: a fifo named here must not hang the program.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        fault.reason = std::strerror(errno);
        return nullptr;
    }
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        // The root is looked up by its path again at every listing.
        close(fd);
        return std::make_unique<HostDirectoryDrive>(path, cwd);
    }
    if (S_ISREG(info.st_mode) && is_cue_sheet(fd, path)) {
        return std::make_unique<CueSheetDrive>(fd, path, cwd);
    }
    if (S_ISREG(info.st_mode) && is_descriptor(fd, path)) {
        close(fd);
        return std::make_unique<DiscDescriptorDrive>(path, cwd);
    }
    if (S_ISREG(info.st_mode)) {
        return std::make_unique<ImageDrive>(fd, cwd, path);
    }
    close(fd);
    fault.reason = "neither a directory nor a disk image file";
    return nullptr;
}

std::unique_ptr<Drive> open_drive(const char* path) {
    DriveFault fault;
    return open_drive(path, DosPath{}, fault);
}

} // namespace dos::host
