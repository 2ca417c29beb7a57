// A drive whose current directory is a host directory: the drive's root, or
// a directory below it that the DOS path of the current directory names. Its ordinary files
// are the regular files (a symbolic link counts as what it points to); a
// name beginning with "." is hidden; subdirectories take short names but are
// never ordinary; other kinds of entry do not count. Every name gets a short
// 8+3 name unique in the directory.
#pragma once

#include "dos/host/drives/dos_path.h"
#include "dos/host/drives/drive.h"

#include <utility>

namespace dos::host {

class HostDirectoryDrive : public Drive {
  public:
    // Takes over directory_fd, an open directory, the drive's root.
    HostDirectoryDrive(int directory_fd, DosPath cwd) : fd_(directory_fd), cwd_(std::move(cwd)) {}
    ~HostDirectoryDrive() override;
    HostDirectoryDrive(const HostDirectoryDrive&) = delete;
    HostDirectoryDrive& operator=(const HostDirectoryDrive&) = delete;

    bool read_directory(DirectorySnapshot& snapshot, DriveFault& fault) override;

  private:
    int fd_;
    DosPath cwd_;
};

} // namespace dos::host
