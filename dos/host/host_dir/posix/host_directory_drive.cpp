#include "dos/host/host_dir/host_directory_drive.h"

#include "dos/fcb.h"
#include "dos/host/codepage/codepage.h"
#include "dos/host/host_dir/posix/host_entries.h"
#include "dos/host/host_dir/posix/host_path.h"
#include "dos/host/short_names/short_names.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace dos::host {

namespace {

// path from the current directory as it is now, where it is relative and
// the current directory has a path.
std::string from_current_directory(const std::string& path) {
    if (path.empty() || path[0] == '/') {
        return path;
    }
    char* here = getcwd(nullptr, 0);
    if (here == nullptr) {
        return path;
    }
    std::string whole = here;
    std::free(here);
    return whole + "/" + path;
}

} // namespace

HostDirectoryDrive::HostDirectoryDrive(const std::string& root, DosPath cwd)
    : root_(from_current_directory(root)), cwd_(std::move(cwd)) {}

bool HostDirectoryDrive::read_directory(DirectorySnapshot& snapshot, DriveFault& fault) {
    // A descriptor of its own, so that every read starts at the top; the
    // current directory is looked for afresh, as the host may change it.
    // The code page in force names the entries, and the current directory
    // is looked for by the same names.
    const CodePageTable& page = code_page();
    // O_NONBLOCK: a fifo put in the root's place must not hang the program.
    const int root = open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (root < 0) {
        fault = {DriveFault::Setting::drive, std::strerror(errno)};
        return false;
    }
    const int fd = open_host_directory(root, cwd_, page, fault.reason);
    close(root);
    const DriveFault::Setting at_fault =
        cwd_.components.empty() ? DriveFault::Setting::drive : DriveFault::Setting::cwd;
    if (fd < 0) {
        fault.setting = at_fault;
        return false;
    }
    std::vector<NameStart> starts;
    const bool complete = read_host_entries(fd, page, snapshot, starts) == ReadEnd::complete;
    const int error = errno;
    close(fd);
    if (!complete) {
        fault = {at_fault, std::string("the directory cannot be read: ") + std::strerror(error)};
        return false;
    }

    std::vector<uint8_t*> blocks;
    assign_short_names(snapshot_names(snapshot, starts, blocks));
    snapshot.remove_if([&starts](const SnapshotEntry& e, std::size_t i) {
        return starts[i] == NameStart::none || !ordinary_file(e.attribute);
    });
    return true;
}

} // namespace dos::host
