// What stands behind a drive letter. Each kind of drive (a host directory,
// a FAT disk image) is one implementation.
#pragma once

#include "dos/host/drives/directory_snapshot.h"

namespace dos::host {

class Drive {
  public:
    virtual ~Drive() = default;
    // Reads the drive's current directory afresh into snapshot (which comes
    // empty): its entries in directory order, each with its 8+3 name and
    // attribute. False when the directory cannot be read; what was put into
    // snapshot is then of no use.
    virtual bool read_current_directory(DirectorySnapshot& snapshot) = 0;
};

} // namespace dos::host
