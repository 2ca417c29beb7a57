/*
 * Turns the host directory behind fd_ into a snapshot of DOS directory entries. One pass over
 * readdir gives each usable entry a basis name, an attribute and, where a stat was made, a time
 * and size; on vfat, files get their own attributes as well. Short names are assigned only once
 * the whole list is known, and the entries a search must not show are removed last. The vector
 * starts runs parallel to the snapshot throughout.
 */
#include "dos/host/host_directory_drive.h"

#include "dos/fcb.h"
#include "dos/host/dos_time.h"
#include "dos/host/short_names.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <linux/magic.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

namespace dos::host {

namespace {

enum class EntryKind { file, directory, other };

// What the entry is, from the directory's own type field where it gives
// one; only links and entries of unknown type cost a stat (of the target).
EntryKind kind_of(int dir_fd, const dirent& entry, struct stat& info, bool& have_info) {
    have_info = false;
    switch (entry.d_type) {
    case DT_REG:
        return EntryKind::file;
    case DT_DIR:
        return EntryKind::directory;
    case DT_LNK:
    case DT_UNKNOWN:
        // Flags of 0 follow a link to its target, so a link to a directory counts as a directory.
        // The filled info is handed back through have_info to save the caller a second stat.
        if (fstatat(dir_fd, entry.d_name, &info, 0) != 0) {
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

void set_times_and_size(SnapshotEntry& out, const struct stat& info) {
    const DosTimestamp stamp = dos_timestamp(info.st_mtime);
    put16(out.time, stamp.time);
    put16(out.date, stamp.date);
    // The DOS field has 32 bits: a 5 GiB file shows as 4294967295 bytes, not as the 1 GiB that
    // plain truncation would leave.
    const auto size = static_cast<uint64_t>(info.st_size < 0 ? 0 : info.st_size);
    put32(out.size, static_cast<uint32_t>(std::min<uint64_t>(size, UINT32_MAX)));
}

bool on_vfat(int dir_fd) {
    struct statfs fs {};
    return fstatfs(dir_fd, &fs) == 0 && fs.f_type == MSDOS_SUPER_MAGIC;
}

// On a vfat mount the file's own DOS attributes, time and size.
void read_vfat_file(int dir_fd, const char* name, SnapshotEntry& out) {
    // O_NONBLOCK keeps the open from hanging should the name have become a FIFO since it was
    // listed. A file that cannot be opened keeps the values already in out.
    const int fd = openat(dir_fd, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    uint32_t attributes = 0;
    if (ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &attributes) == 0) {
        out.attribute = static_cast<uint8_t>(attributes);
    }
    struct stat info {};
    if (fstat(fd, &info) == 0) {
        set_times_and_size(out, info);
    }
    close(fd);
}

// The snapshot's name bytes as the short-name generator's list.
class SnapshotNames : public ShortNameList {
  public:
    SnapshotNames(DirectorySnapshot& snapshot, std::vector<NameStart>& starts)
        : snapshot_(snapshot), starts_(starts) {}
    std::size_t size() const override { return snapshot_.size(); }
    uint8_t* name(std::size_t i) override { return snapshot_[i].name; }
    NameStart& start(std::size_t i) override { return starts_[i]; }

  private:
    DirectorySnapshot& snapshot_;
    std::vector<NameStart>& starts_;
};

} // namespace

HostDirectoryDrive::~HostDirectoryDrive() {
    close(fd_);
}

bool HostDirectoryDrive::read_current_directory(DirectorySnapshot& snapshot) {
    // A descriptor of its own, so that every read starts at the top.
    const int fd = openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    DIR* dir = fdopendir(fd);
    if (dir == nullptr) {
        close(fd);
        return false;
    }
    // From here dir owns fd: closedir closes it, and until then it still serves the calls relative
    // to the directory.
    const bool vfat = on_vfat(fd);
    std::vector<NameStart> starts;
    errno = 0;
    while (const dirent* entry = readdir(dir)) {
        uint8_t basis[11];
        const NameStart start = make_basis(entry->d_name, basis);
        if (start == NameStart::hidden) {
            continue;
        }
        struct stat info {};
        bool have_info = false;
        const EntryKind kind = kind_of(fd, *entry, info, have_info);
        if (kind == EntryKind::other) {
            // readdir returns null both at the end and on an error, and only errno tells them
            // apart. The failed stat of a dangling link must not be taken for a failed read.
            errno = 0;
            continue;
        }
        SnapshotEntry& out = snapshot.add();
        std::copy(basis, basis + 11, out.name);
        out.attribute = kind == EntryKind::directory ? attr_directory : attr_archive;
        if (have_info) {
            set_times_and_size(out, info);
        }
        if (vfat && kind == EntryKind::file) {
            read_vfat_file(fd, entry->d_name, out);
        }
        // Exactly one push for each add keeps starts[i] the partner of snapshot[i].
        starts.push_back(start);
        errno = 0;
    }
    // Taken before closedir, which may change errno. After a failure the snapshot may hold part of
    // the directory.
    const bool complete = errno == 0;
    closedir(dir);
    if (!complete) {
        return false;
    }

    SnapshotNames names(snapshot, starts);
    assign_short_names(names);
    // Removal comes after naming, so directories still take part in the assignment. The index i
    // must be the entry's place before removals, as starts is not shortened.
    snapshot.remove_if([&starts](const SnapshotEntry& e, std::size_t i) {
        return starts[i] == NameStart::none || !ordinary_file(e.attribute);
    });
    return true;
}

} // namespace dos::host
