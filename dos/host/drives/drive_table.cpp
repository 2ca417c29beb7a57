#include "dos/host/drives/drive_table.h"

#include "dos/host/drives/host_directory_drive.h"
#include "dos/host/fat/fat_image_drive.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace dos::host {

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
        return std::make_unique<HostDirectoryDrive>(fd, cwd);
    }
    if (S_ISREG(info.st_mode)) {
        return std::make_unique<FatImageDrive>(fd, cwd);
    }
    close(fd);
    fault.reason = "neither a directory nor a disk image file";
    return nullptr;
}

std::unique_ptr<Drive> open_drive(const char* path) {
    DriveFault fault;
    return open_drive(path, DosPath{}, fault);
}

namespace {

// The entry of one letter: none without a drive setting, else the drive or
// the fault that its settings give.
std::unique_ptr<Drive> table_entry(char letter, const char* path, const char* cwd_text,
                                   SettingReporter report) {
    GivenSetting drive{std::string("DOS_DRIVE_") + letter, path == nullptr ? "" : path};
    GivenSetting cwd{std::string("DOS_CWD_") + letter, cwd_text == nullptr ? "" : cwd_text};
    DriveFault fault{DriveFault::Setting::cwd, ""};
    DosPath path_of_cwd;
    std::unique_ptr<Drive> opened;
    if (drive.value.empty()) {
        if (cwd.value.empty()) {
            return nullptr;
        }
        fault.reason = "drive " + std::string(1, letter) + " has no " + drive.name + " setting";
    } else if (parse_dos_path(cwd.value, path_of_cwd, fault.reason)) {
        opened = open_drive(path, path_of_cwd, fault);
    }
    return std::make_unique<ReportedDrive>(std::move(opened), fault, std::move(drive),
                                           std::move(cwd), report);
}

} // namespace

DriveTable::DriveTable(const char* (*setting)(const char* name), SettingReporter report) {
    for (uint8_t i = 0; i < drive_count; ++i) {
        const char letter = static_cast<char>('A' + i);
        const char* path = setting((std::string("DOS_DRIVE_") + letter).c_str());
        if (path == nullptr && i + 1 == default_drive) {
            path = ".";
        }
        const char* cwd = setting((std::string("DOS_CWD_") + letter).c_str());
        drives_[i] = table_entry(letter, path, cwd, report);
    }
}

Drive* DriveTable::drive(uint8_t number) const {
    const uint8_t letter = actual(number);
    return letter <= drive_count ? drives_[letter - 1].get() : nullptr;
}

const DriveTable& drive_table() {
    static const DriveTable table(
        [](const char* name) -> const char* { return std::getenv(name); });
    return table;
}

} // namespace dos::host
