/*
 * Builds every letter's entry once, in the constructor, from its pair of settings; later lookups
 * only index the array. table_entry wraps either an opened drive or the fault that prevented it in
 * a ReportedDrive, so an unusable setting shows at a search and not here.
 */
#include "dos/host/drives/drive_table.h"

#include <string>

namespace dos::host {

namespace {

// The entry of one letter: none without a drive setting, else the drive or
// the fault that its settings give.
std::unique_ptr<Drive> table_entry(char letter, const char* path, const char* cwd_text,
                                   DriveOpener open, SettingReporter report) {
    GivenSetting drive{std::string("DOS_DRIVE_") + letter, path == nullptr ? "" : path};
    GivenSetting cwd{std::string("DOS_CWD_") + letter, cwd_text == nullptr ? "" : cwd_text};
    // Both failures found here, a cwd without a drive and a cwd that does not parse, concern the
    // cwd setting.
    DriveFault fault{DriveFault::Setting::cwd, ""};
    DosPath path_of_cwd;
    std::unique_ptr<Drive> opened;
    if (drive.value.empty()) {
        if (cwd.value.empty()) {
            return nullptr;
        }
        fault.reason = "drive " + std::string(1, letter) + " has no " + drive.name + " setting";
    } else if (parse_dos_path(cwd.value, path_of_cwd, fault.reason)) {
        opened = open(path, path_of_cwd, fault);
    }
    return std::make_unique<ReportedDrive>(std::move(opened), fault, std::move(drive),
                                           std::move(cwd), report);
}

} // namespace

DriveTable::DriveTable(const char* (*setting)(const char* name), DriveOpener open,
                       SettingReporter report) {
    for (uint8_t i = 0; i < drive_count; ++i) {
        const char letter = static_cast<char>('A' + i);
        const char* path = setting((std::string("DOS_DRIVE_") + letter).c_str());
        // Only an unset DOS_DRIVE_C becomes "."; one set to the empty string stays empty and
        // leaves C without a drive.
        if (path == nullptr && i + 1 == default_drive) {
            path = ".";
        }
        const char* cwd = setting((std::string("DOS_CWD_") + letter).c_str());
        drives_[i] = table_entry(letter, path, cwd, open, report);
    }
}

Drive* DriveTable::drive(uint8_t number) const {
    const uint8_t letter = actual(number);
    // Number 0 is already 3 here, so the index cannot go below 0; 27 to 255 give nullptr.
    return letter <= drive_count ? drives_[letter - 1].get() : nullptr;
}

} // namespace dos::host
