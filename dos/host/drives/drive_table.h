// The drive table of the host: what stands behind each of the letters A to
// Z. DOS_DRIVE_A ... DOS_DRIVE_Z name what the opener makes a drive of (a
// directory, a disk image); drive C is the process's current directory
// unless DOS_DRIVE_C says otherwise. DOS_CWD_A ...
// DOS_CWD_Z give a drive's current directory as a DOS path from its root
// (the root when not set or empty). A letter with no DOS_DRIVE setting, or
// an empty one, has no drive; a setting that is given but cannot be used
// makes a drive whose searches find nothing and whose first failing search
// tells the reporter why.
#pragma once

#include "dos/host/drives/dos_path.h"
#include "dos/host/drives/drive.h"
#include "dos/host/drives/reported_drive.h"

#include <array>
#include <cstdint>
#include <memory>

namespace dos::host {

inline constexpr uint8_t drive_count = 26;  // A to Z
inline constexpr uint8_t default_drive = 3; // C, which drive byte 0 names

// Makes the drive behind one setting (a path) with its current directory,
// or gives nullptr, with the fault, when there is none; the drive kinds'
// chooser (drive_kinds/) is the one the host hands in.
using DriveOpener = std::unique_ptr<Drive> (*)(const char* path, const DosPath& cwd,
                                               DriveFault& fault);

class DriveTable {
  public:
    // setting("DOS_DRIVE_A") and so on: the letter's setting, or nullptr;
    // open makes each drive.
    DriveTable(const char* (*setting)(const char* name), DriveOpener open,
               SettingReporter report = report_to_stderr);

    // Drive number 1 = A ... 26 = Z, or 0 for the default drive; nullptr
    // for a number that names no drive.
    Drive* drive(uint8_t number) const;
    // The drive a number stands for (0 becomes the default drive).
    static uint8_t actual(uint8_t number) { return number == 0 ? default_drive : number; }

  private:
    std::array<std::unique_ptr<Drive>, drive_count> drives_;
};

} // namespace dos::host
