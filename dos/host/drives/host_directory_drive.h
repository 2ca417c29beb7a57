// A drive whose current directory is a host directory. Its ordinary files
// are the regular files (a symbolic link counts as what it points to); a
// name beginning with "." is hidden; subdirectories take short names but are
// never ordinary; other kinds of entry do not count. Every name gets a short
// 8+3 name unique in the directory.
#pragma once

#include "dos/host/drives/drive.h"

namespace dos::host {

class HostDirectoryDrive : public Drive {
  public:
    // Takes over directory_fd, an open directory.
    explicit HostDirectoryDrive(int directory_fd) : fd_(directory_fd) {}
    ~HostDirectoryDrive() override;
    HostDirectoryDrive(const HostDirectoryDrive&) = delete;
    HostDirectoryDrive& operator=(const HostDirectoryDrive&) = delete;

    bool read_current_directory(DirectorySnapshot& snapshot) override;

  private:
    int fd_;
};

} // namespace dos::host
