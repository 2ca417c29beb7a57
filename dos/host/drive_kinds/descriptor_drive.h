// A drive whose disc is described by a file that names its data file: a
// CloneCD control file (.ccd, its .img beside it) or an Alcohol descriptor
// (.mds, the .mdf it names). Its first data track is read from the data
// file, found beside the descriptor in any case of its letters. Both are
// read again at every listing.
#pragma once

#include "dos/host/drives/dos_path.h"
#include "dos/host/drives/drive.h"

#include <string>
#include <string_view>
#include <utility>

namespace dos::host {

// A CloneCD or Alcohol descriptor, by its name or its first bytes.
bool is_disc_descriptor(std::string_view path, std::string_view head);

class DiscDescriptorDrive : public Drive {
  public:
    // path is where the descriptor is; cwd the current directory.
    DiscDescriptorDrive(std::string path, DosPath cwd)
        : path_(std::move(path)), cwd_(std::move(cwd)) {}

    bool read_directory(DirectorySnapshot& snapshot, DriveFault& fault) override;

  private:
    std::string path_;
    DosPath cwd_;
};

// The descriptor's longest: real ones take a few kilobytes.
inline constexpr std::size_t longest_descriptor = std::size_t{1} << 20;

} // namespace dos::host
