// A drive whose current directory is a directory of a disk image file, of
// any kind that image_kinds.h knows, bare or inside a container that
// container_kinds.h knows. The image is only ever read.
#pragma once

#include "dos/host/drives/dos_path.h"
#include "dos/host/drives/drive.h"

#include <string>
#include <utility>

namespace dos::host {

class ImageDrive : public Drive {
  public:
    // Takes over image_fd, open for reading; cwd is the current directory.
    // path is where the image is, for a container that reads files beside
    // it (a CHD's parent).
    ImageDrive(int image_fd, DosPath cwd, std::string path = {})
        : fd_(image_fd), cwd_(std::move(cwd)), path_(std::move(path)) {}
    ~ImageDrive() override;
    ImageDrive(const ImageDrive&) = delete;
    ImageDrive& operator=(const ImageDrive&) = delete;

    // False when the file's container is refused, no kind of image reads
    // the disk, or the current directory is not in it.
    bool read_directory(DirectorySnapshot& snapshot, DriveFault& fault) override;

  private:
    int fd_;
    DosPath cwd_;
    std::string path_;
};

} // namespace dos::host
