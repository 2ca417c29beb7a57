// A drive whose current directory is the root of a FAT disk image: a whole
// volume, or the first FAT partition of a disk with an MBR partition table.
// The image is only ever read.
#pragma once

#include "dos/host/drives/drive.h"

namespace dos::host {

class FatImageDrive : public Drive {
  public:
    // Takes over image_fd, open for reading.
    explicit FatImageDrive(int image_fd) : fd_(image_fd) {}
    ~FatImageDrive() override;
    FatImageDrive(const FatImageDrive&) = delete;
    FatImageDrive& operator=(const FatImageDrive&) = delete;

    // False when the image holds no FAT volume that passes the checks.
    bool read_current_directory(DirectorySnapshot& snapshot) override;

  private:
    int fd_;
};

} // namespace dos::host
