// What stands behind a drive letter. Each kind of drive (a host directory,
// a FAT disk image) is one implementation.
#pragma once

#include "dos/host/drives/directory_snapshot.h"

#include <cstdint>
#include <string>

namespace dos::host {

// Why a drive's current directory could not be read: the setting at fault
// (what stands behind the letter, or the current directory) and the reason.
struct DriveFault {
    enum class Setting : uint8_t { drive, cwd };
    Setting setting = Setting::drive;
    std::string reason;
};

class Drive {
  public:
    virtual ~Drive() = default;
    // Reads the drive's current directory afresh into snapshot (which comes
    // empty): its entries in directory order, each with its 8+3 name and
    // attribute. False, with the fault, when the directory cannot be read;
    // what was put into snapshot is then of no use.
    virtual bool read_directory(DirectorySnapshot& snapshot, DriveFault& fault) = 0;

    // The same without the fault.
    bool read_current_directory(DirectorySnapshot& snapshot) {
        DriveFault fault;
        return read_directory(snapshot, fault);
    }
};

} // namespace dos::host
