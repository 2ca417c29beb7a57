// A drive whose current directory is a host directory: the drive's root, or
// a directory below it that the DOS path of the current directory names.
// The root is looked up by its path at every listing, as the current
// directory is, so that a root renamed or removed and made again between
// two listings is the new one, and a root that is gone lists nothing and
// gives its fault. Its ordinary files
// are the regular files (a symbolic link counts as what it points to); a
// name beginning with "." is hidden, and on Windows a file whose attributes
// say hidden or system; subdirectories take short names but are never
// ordinary; other kinds of entry do not count. Every name gets a short 8+3
// name unique in the directory, by the same rule on every platform. Each
// platform's folder (posix/, windows/) gives the drive.
#pragma once

#include "dos/host/drives/dos_path.h"
#include "dos/host/drives/drive.h"

#include <string>
#include <utility>

namespace dos::host {

class HostDirectoryDrive : public Drive {
  public:
    // root: the path of the drive's root directory, as its setting gives
    // it; a relative path is taken from the process's current directory
    // now.
    HostDirectoryDrive(const std::string& root, DosPath cwd);

    bool read_directory(DirectorySnapshot& snapshot, DriveFault& fault) override;

  private:
    std::string root_;
    DosPath cwd_;
};

} // namespace dos::host
