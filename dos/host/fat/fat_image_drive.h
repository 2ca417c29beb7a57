// A drive whose current directory is a directory of a FAT disk image: a
// whole volume, or the first FAT partition of a disk with an MBR (primary
// or logical) or GPT partition table. The image is only ever read.
#pragma once

#include "dos/host/drives/dos_path.h"
#include "dos/host/drives/drive.h"

#include <utility>

namespace dos::host {

class FatImageDrive : public Drive {
  public:
    // Takes over image_fd, open for reading; cwd is the current directory.
    FatImageDrive(int image_fd, DosPath cwd) : fd_(image_fd), cwd_(std::move(cwd)) {}
    ~FatImageDrive() override;
    FatImageDrive(const FatImageDrive&) = delete;
    FatImageDrive& operator=(const FatImageDrive&) = delete;

    // False when the image holds no FAT volume that passes the checks, or
    // the current directory is not in it.
    bool read_directory(DirectorySnapshot& snapshot, DriveFault& fault) override;

  private:
    int fd_;
    DosPath cwd_;
};

} // namespace dos::host
