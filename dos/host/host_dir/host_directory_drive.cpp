#include "dos/host/host_dir/host_directory_drive.h"

#include "dos/fcb.h"
#include "dos/host/codepage/codepage.h"
#include "dos/host/drives/byte_order.h"
#include "dos/host/drives/dos_time.h"
#include "dos/host/host_dir/host_entry_kind.h"
#include "dos/host/host_dir/host_path.h"
#include "dos/host/short_names/short_names.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <linux/magic.h>
#include <linux/msdos_fs.h>
#include <memory>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

namespace dos::host {

namespace {

void set_times_and_size(EntryDetails& out, const struct stat& info) {
    const DosTimestamp stamp = dos_timestamp(info.st_mtime);
    put_le16(out.time, stamp.time);
    put_le16(out.date, stamp.date);
    const auto size = static_cast<uint64_t>(info.st_size < 0 ? 0 : info.st_size);
    put_le32(out.size, static_cast<uint32_t>(std::min<uint64_t>(size, UINT32_MAX)));
}

bool on_vfat(int dir_fd) {
    struct statfs fs {};
    return fstatfs(dir_fd, &fs) == 0 && fs.f_type == MSDOS_SUPER_MAGIC;
}

// On a vfat mount the file's own DOS attributes, time and size, into the
// snapshot's last entry.
void read_vfat_file(int dir_fd, const char* name, DirectorySnapshot& snapshot) {
    SnapshotEntry& out = snapshot[snapshot.size() - 1];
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
        set_times_and_size(snapshot.last_details(), info);
    }
    close(fd);
}

// How many bytes of directory entries one read asks the kernel for: many
// entries a call, so that a large directory takes few calls.
constexpr std::size_t read_size = 64 * 1024;

// One entry of a getdents64 record buffer: its name and type, and where the
// next record starts.
struct RawEntry {
    const char* name;
    uint8_t type;
    std::size_t next;
};

RawEntry raw_entry(const char* records, std::size_t at) {
    unsigned short length = 0;
    std::memcpy(&length, records + at + offsetof(dirent64, d_reclen), sizeof length);
    uint8_t type = 0;
    std::memcpy(&type, records + at + offsetof(dirent64, d_type), 1);
    return {records + at + offsetof(dirent64, d_name), type, at + length};
}

// Adds the entry, unless it is hidden or no file or directory, to the
// snapshot with its basis name, and what its name needs to starts.
void add_entry(int fd, bool vfat, const CodePageTable& page, const RawEntry& entry,
               DirectorySnapshot& snapshot, std::vector<NameStart>& starts) {
    // The basis goes straight into a new entry, which is taken back if the
    // name turns out to be hidden or no file or directory.
    SnapshotEntry& out = snapshot.add();
    const NameStart start = make_basis(entry.name, page, out.name);
    if (start == NameStart::hidden) {
        snapshot.remove_last();
        return;
    }
    // Left unset: only a stat fills it in, and only then is it read.
    struct stat info;
    bool have_info = false;
    const EntryKind kind = kind_of(fd, entry.name, entry.type, info, have_info);
    if (kind == EntryKind::other) {
        snapshot.remove_last();
        return;
    }
    out.attribute = kind == EntryKind::directory ? attr_directory : attr_archive;
    if (have_info) {
        set_times_and_size(snapshot.last_details(), info);
    }
    if (vfat && kind == EntryKind::file) {
        read_vfat_file(fd, entry.name, snapshot);
    }
    starts.push_back(start);
}

// Every entry of the open directory fd, in directory order, into snapshot;
// false when the directory cannot be read to its end.
bool read_entries(int fd, const CodePageTable& page, DirectorySnapshot& snapshot,
                  std::vector<NameStart>& starts) {
    const bool vfat = on_vfat(fd);
    const auto records = std::make_unique_for_overwrite<char[]>(read_size);
    for (;;) {
        const ssize_t got = getdents64(fd, records.get(), read_size);
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            return true;
        }
        for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
            const RawEntry entry = raw_entry(records.get(), at);
            add_entry(fd, vfat, page, entry, snapshot, starts);
            at = entry.next;
        }
    }
}

// The snapshot's name bytes as the short-name generator's list.
ShortNameList snapshot_names(DirectorySnapshot& snapshot, std::vector<NameStart>& starts,
                             std::vector<uint8_t*>& blocks) {
    blocks.resize(snapshot.chunk_count());
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        blocks[k] = snapshot.chunk_start(k)->name;
    }
    static_assert(offsetof(SnapshotEntry, name) == 0);
    return ShortNameList{snapshot.size(), starts.data(), blocks.data(),
                         DirectorySnapshot::chunk_shift, sizeof(SnapshotEntry)};
}

} // namespace

HostDirectoryDrive::~HostDirectoryDrive() {
    close(fd_);
}

bool HostDirectoryDrive::read_directory(DirectorySnapshot& snapshot, DriveFault& fault) {
    // A descriptor of its own, so that every read starts at the top; the
    // current directory is looked for afresh, as the host may change it.
    // The code page in force names the entries, and the current directory
    // is looked for by the same names.
    const CodePageTable& page = code_page();
    const int fd = open_host_directory(fd_, cwd_, page, fault.reason);
    const DriveFault::Setting at_fault =
        cwd_.components.empty() ? DriveFault::Setting::drive : DriveFault::Setting::cwd;
    if (fd < 0) {
        fault.setting = at_fault;
        return false;
    }
    std::vector<NameStart> starts;
    const bool complete = read_entries(fd, page, snapshot, starts);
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
