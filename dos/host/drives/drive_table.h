// The drive table of the host: what stands behind each of the letters A to
// Z. DOS_DRIVE_A ... DOS_DRIVE_Z name a directory (a host directory drive)
// or a regular file (a FAT disk image, read only); drive C is the process's
// current directory unless DOS_DRIVE_C says otherwise. A letter with no
// setting, an empty one, or one that cannot be opened has no drive.
#pragma once

#include "dos/host/drives/drive.h"

#include <array>
#include <cstdint>
#include <memory>

namespace dos::host {

inline constexpr uint8_t drive_count = 26;  // A to Z
inline constexpr uint8_t default_drive = 3; // C, which drive byte 0 names

// The drive behind one setting (a path), or nullptr when there is none.
std::unique_ptr<Drive> open_drive(const char* path);

class DriveTable {
  public:
    // setting("DOS_DRIVE_A") and so on: the letter's setting, or nullptr.
    explicit DriveTable(const char* (*setting)(const char* name));

    // Drive number 1 = A ... 26 = Z, or 0 for the default drive; nullptr
    // for a number that names no drive.
    Drive* drive(uint8_t number) const;
    // The drive a number stands for (0 becomes the default drive).
    static uint8_t actual(uint8_t number) { return number == 0 ? default_drive : number; }

  private:
    std::array<std::unique_ptr<Drive>, drive_count> drives_;
};

// The process's drive table, from its environment when first asked for.
const DriveTable& drive_table();

} // namespace dos::host
