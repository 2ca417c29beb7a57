#include "dos/host/host_dir/host_entries.h"

#include "dos/fcb.h"
#include "dos/host/drives/byte_order.h"
#include "dos/host/drives/dos_time.h"
#include "dos/host/host_dir/record_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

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

struct Reading {
    int fd;
    bool vfat;
    const CodePageTable& page;
    DirectorySnapshot& snapshot;
    std::vector<NameStart>& starts;
    const EntryWatch& watch;
};

// Adds the entry, unless it is hidden or no file or directory, to the
// snapshot with its basis name, and what its name needs to starts. False
// when the watch stops the read.
bool add_entry(const Reading& r, const RawEntry& entry) {
    // The basis goes straight into a new entry, which is taken back if the
    // name turns out to be hidden or no file or directory.
    SnapshotEntry& out = r.snapshot.add();
    const NameStart start = make_basis(entry.name, r.page, out.name);
    if (start == NameStart::hidden && r.watch.seen == nullptr) {
        r.snapshot.remove_last();
        return true;
    }
    // Left unset: only a stat fills it in, and only then is it read.
    struct stat info;
    bool have_info = false;
    const EntryKind kind = kind_of(r.fd, entry.name, entry.type, info, have_info);
    if (kind == EntryKind::other) {
        r.snapshot.remove_last();
        return true;
    }
    const bool go_on = r.watch.seen == nullptr ||
                       r.watch.seen(r.watch.context, SeenEntry{entry.name, kind, start, out.name,
                                                               r.snapshot.size() - 1});
    if (start == NameStart::hidden) {
        r.snapshot.remove_last();
        return go_on;
    }
    out.attribute = kind == EntryKind::directory ? attr_directory : attr_archive;
    if (have_info && r.watch.details) {
        set_times_and_size(r.snapshot.last_details(), info);
    }
    if (r.vfat && kind == EntryKind::file) {
        read_vfat_file(r.fd, entry.name, r.snapshot);
    }
    r.starts.push_back(start);
    return go_on;
}

} // namespace

ReadEnd read_host_entries(int fd, const CodePageTable& page, DirectorySnapshot& snapshot,
                          std::vector<NameStart>& starts, const EntryWatch& watch) {
    const Reading r{fd, watch.details && on_vfat(fd), page, snapshot, starts, watch};
    RecordReader reader(fd);
    for (;;) {
        const DirectoryRecords records = reader.next();
        if (records.got < 0) {
            errno = records.error;
            return ReadEnd::failed;
        }
        if (records.got == 0) {
            return ReadEnd::complete;
        }
        for (std::size_t at = 0; at < static_cast<std::size_t>(records.got);) {
            const RawEntry entry = raw_entry(records.data, at);
            if (!add_entry(r, entry)) {
                return ReadEnd::stopped;
            }
            at = entry.next;
        }
    }
}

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

} // namespace dos::host
