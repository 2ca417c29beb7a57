/*
 * Sorts a directory entry into file, directory or other by the type its record carries, with a
 * stat only for links and unknown types.
 */
#include "dos/host/host_dir/posix/host_entry_kind.h"

#include <dirent.h>
#include <fcntl.h>

namespace dos::host {

EntryKind kind_of(int dir_fd, const char* name, uint8_t type, struct stat& info, bool& have_info) {
    have_info = false;
    switch (type) {
    case DT_REG:
        return EntryKind::file;
    case DT_DIR:
        return EntryKind::directory;
    case DT_LNK:
    case DT_UNKNOWN:
        // Flag 0 follows a link, so one that points to a directory counts as a directory.
        if (fstatat(dir_fd, name, &info, 0) != 0) {
            return EntryKind::other; // a dangling link, or gone
        }
        have_info = true;
        if (S_ISREG(info.st_mode)) {
            return EntryKind::file;
        }
        return S_ISDIR(info.st_mode) ? EntryKind::directory : EntryKind::other;
    default:
        return EntryKind::other;
    }
}

} // namespace dos::host
