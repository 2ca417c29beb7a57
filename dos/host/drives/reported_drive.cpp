/*
 * Forwards directory reads to the wrapped drive and turns the first failure into one message line.
 * A failure comes either from the drive itself or from the stored opening fault, and its setting
 * field picks which of the two settings is quoted.
 */
#include "dos/host/drives/reported_drive.h"

#include <utility>

namespace dos::host {

std::string setting_message(const GivenSetting& setting, const std::string& reason) {
    return printable_ascii(setting.name + "=" + setting.value + ": " + reason);
}

ReportedDrive::ReportedDrive(std::unique_ptr<Drive> drive, DriveFault open_fault,
                             GivenSetting drive_setting, GivenSetting cwd_setting,
                             SettingReporter report)
    : drive_(std::move(drive)), open_fault_(std::move(open_fault)),
      drive_setting_(std::move(drive_setting)), cwd_setting_(std::move(cwd_setting)),
      report_(report) {}

bool ReportedDrive::read_directory(DirectorySnapshot& snapshot, DriveFault& fault) {
    if (drive_ != nullptr && drive_->read_directory(snapshot, fault)) {
        return true;
    }
    // A wrapped drive reports its own fault; without one, the opening fault stands in at every
    // read.
    if (drive_ == nullptr) {
        fault = open_fault_;
    }
    if (!reported_ && report_ != nullptr) {
        reported_ = true;
        const bool cwd = fault.setting == DriveFault::Setting::cwd;
        report_(setting_message(cwd ? cwd_setting_ : drive_setting_, fault.reason));
    }
    return false;
}

} // namespace dos::host
