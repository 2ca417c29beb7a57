#include "dos/host/drives/drive_table.h"

#include "dos/host/fat/fat_image_drive.h"
#include "dos/host/drives/host_directory_drive.h"

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace dos::host {

std::unique_ptr<Drive> open_drive(const char* path) {
    if (path == nullptr || *path == '\0') {
        return nullptr;
    }
    // O_NONBLOCK: a fifo named here must not hang the program.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        return std::make_unique<HostDirectoryDrive>(fd);
    }
    if (S_ISREG(info.st_mode)) {
        return std::make_unique<FatImageDrive>(fd);
    }
    close(fd);
    return nullptr;
}

DriveTable::DriveTable(const char* (*setting)(const char* name)) {
    for (uint8_t i = 0; i < drive_count; ++i) {
        const std::string name = std::string("DOS_DRIVE_") + static_cast<char>('A' + i);
        const char* path = setting(name.c_str());
        if (path == nullptr && i + 1 == default_drive) {
            path = ".";
        }
        drives_[i] = open_drive(path);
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
