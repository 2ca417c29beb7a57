// A drive letter's entry in the drive table: the drive that its settings
// give, or the fault that kept it from being one. The first time a search
// finds the drive unusable, one line naming the setting, its value and the
// reason goes to the reporter; the search itself just finds nothing.
#pragma once

#include "dos/host/drives/drive.h"
#include "dos/host/process/stderr_line.h"

#include <memory>
#include <string>

namespace dos::host {

// Takes one message line, without the program's name or a line end.
using SettingReporter = void (*)(const std::string& line);

// A setting as it was given: its name and value.
struct GivenSetting {
    std::string name;
    std::string value;
};

class ReportedDrive : public Drive {
  public:
    // drive may be nullptr: then every read fails with open_fault.
    ReportedDrive(std::unique_ptr<Drive> drive, DriveFault open_fault, GivenSetting drive_setting,
                  GivenSetting cwd_setting, SettingReporter report);

    bool read_directory(DirectorySnapshot& snapshot, DriveFault& fault) override;

  private:
    std::unique_ptr<Drive> drive_;
    DriveFault open_fault_;
    GivenSetting drive_setting_;
    GivenSetting cwd_setting_;
    SettingReporter report_;
    bool reported_ = false;
};

// "NAME=VALUE: reason", every byte that is not printable ASCII shown as "?"
// (printable_ascii), whichever reporter takes it.
std::string setting_message(const GivenSetting& setting, const std::string& reason);

} // namespace dos::host
