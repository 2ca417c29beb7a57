// A drive whose disc is the one a cue sheet gives: its first data track,
// read from the file the sheet names, looked up beside the sheet (in any
// case of its letters when the exact name is not there). The sheet is read
// again and its file opened afresh at every listing.
#pragma once

#include "dos/host/drives/dos_path.h"
#include "dos/host/drives/drive.h"

#include <string>
#include <string_view>
#include <utility>

namespace dos::host {

// The longest sheet read: real ones take a few kilobytes.
inline constexpr std::size_t longest_cue_sheet = std::size_t{1} << 20;

class CueSheetDrive : public Drive {
  public:
    // Takes over sheet_fd, open for reading; path is where the sheet is.
    CueSheetDrive(int sheet_fd, std::string path, DosPath cwd)
        : fd_(sheet_fd), path_(std::move(path)), cwd_(std::move(cwd)) {}
    ~CueSheetDrive() override;
    CueSheetDrive(const CueSheetDrive&) = delete;
    CueSheetDrive& operator=(const CueSheetDrive&) = delete;

    bool read_directory(DirectorySnapshot& snapshot, DriveFault& fault) override;

  private:
    int fd_;
    std::string path_;
    DosPath cwd_;
};

// The path of the file that a sheet at sheet_path names: beside the sheet
// (or as given when absolute), else the entry of that folder whose name
// differs from it only in the case of ASCII letters; "" when neither is
// there.
std::string file_beside_sheet(std::string_view sheet_path, std::string_view name);

} // namespace dos::host
