/*
 * Makes a listing of a host directory: checks the root, finds the current directory below it,
 * reads the entries, gives them short names and then drops those a listing does not show. Each
 * failure is put down to the drive or the cwd setting. The root is made absolute once, at
 * construction, so a later change of the process's current directory does not move the drive.
 */
#include "dos/host/host_dir/host_directory_drive.h"

#include "dos/fcb.h"
#include "dos/host/codepage/codepage.h"
#include "dos/host/host_dir/snapshot_names.h"
#include "dos/host/host_dir/windows/found_entries.h"
#include "dos/host/host_dir/windows/host_path.h"
#include "dos/host/process/windows/system_error.h"
#include "dos/host/process/windows/wide_text.h"

#include <cerrno>
#include <vector>
#include <windows.h>

namespace dos::host {

namespace {

// path made whole from the current directory as it is now, where it is
// relative (a UNC path and "C:\..." stay as they are).
std::string from_current_directory(const std::string& path) {
    const std::wstring wide = wide_text(path);
    // Asked with no buffer, the call counts the closing null; the second call does not. For
    // "C:\DOS" they give 7 and 6, and the resize cuts the null off.
    const DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (path.empty() || length == 0) {
        return path;
    }
    std::wstring whole(length, L'\0');
    const DWORD written = GetFullPathNameW(wide.c_str(), length, whole.data(), nullptr);
    whole.resize(written);
    return utf8_text(whole);
}

} // namespace

HostDirectoryDrive::HostDirectoryDrive(const std::string& root, DosPath cwd)
    : root_(from_current_directory(root)), cwd_(std::move(cwd)) {}

bool HostDirectoryDrive::read_directory(DirectorySnapshot& snapshot, DriveFault& fault) {
    // The root and the current directory are looked for afresh at every
    // listing, as the host may change them.
    const CodePageTable& page = code_page();
    // Looked at before the walk, so that a missing root is blamed on the drive and not on the cwd.
    const DWORD attributes = GetFileAttributesW(wide_text(root_).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        fault = {DriveFault::Setting::drive, words_of(GetLastError())};
        return false;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        fault = {DriveFault::Setting::drive, errno_words(ENOTDIR)};
        return false;
    }
    // With no components the directory to read is the root itself, so the drive setting is at
    // fault.
    const DriveFault::Setting at_fault =
        cwd_.components.empty() ? DriveFault::Setting::drive : DriveFault::Setting::cwd;
    const std::string directory = find_host_directory(root_, cwd_, page, fault.reason);
    if (directory.empty()) {
        fault.setting = at_fault;
        return false;
    }
    std::vector<NameStart> starts;
    unsigned long error = 0;
    // A read that fails midway leaves the entries added so far in snapshot.
    if (!read_found_entries(directory, page, snapshot, starts, nullptr, error)) {
        fault = {at_fault, "the directory cannot be read: " + words_of(error)};
        return false;
    }
    std::vector<uint8_t*> blocks;
    // Short names come before the removal: starts matches the entries by index, and the generator
    // is given every entry, those dropped below included.
    assign_short_names(snapshot_names(snapshot, starts, blocks));
    snapshot.remove_if([&starts](const SnapshotEntry& e, std::size_t i) {
        return starts[i] == NameStart::none || !ordinary_file(e.attribute);
    });
    return true;
}

} // namespace dos::host
