#include "dos/host/host_dir/posix/host_entries.h"

#include "dos/fcb.h"
#include "dos/host/drives/byte_order.h"
#include "dos/host/drives/dos_time.h"
#include "dos/host/host_dir/posix/directory_records.h"
#include "dos/host/host_dir/posix/record_reader.h"
#include "dos/host/host_dir/posix/second_half.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <linux/msdos_fs.h>
#include <optional>
#include <string>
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

// The first entry of the later part of a directory read in two, once
// known. The first part meets it only at the same entry with the same
// position after it: from there both reads give the same entries.
struct LaterFirst {
    bool known = false;
    SecondHalf::First entry;

    bool is(const RawEntry& e) const {
        return known && e.inode == entry.inode && e.position_after == entry.position_after &&
               entry.name == e.name;
    }
};

void tell(const SplitChoice& split, SplitEnd end) {
    if (split.end != nullptr) {
        *split.end = end;
    }
}

// Where the later part starts after the first read, or -1 for none.
int64_t later_start(int fd, const DirectoryRecords& records, const SplitChoice& split) {
    if (!RecordReader::filled(records.got)) {
        return -1;
    }
    if (split.start) {
        return *split.start;
    }
    return later_part_start(fd, records.data, static_cast<std::size_t>(records.got));
}

// Adds the got bytes of records to r up to the later part's first entry,
// setting met where it comes; false where the watch stops the read.
bool add_records(const Reading& r, const char* records, std::size_t got, const LaterFirst& first,
                 bool& met) {
    for (std::size_t at = 0; at < got;) {
        const RawEntry entry = raw_entry(records, at);
        if (first.is(entry)) {
            met = true;
            return true;
        }
        if (!add_entry(r, entry)) {
            return false;
        }
        at = entry.next;
    }
    return true;
}

ReadEnd read_entries(int fd, const Reading& r, const SplitChoice* split) {
    DirectorySnapshot later_snapshot;
    std::vector<NameStart> later_starts;
    const Reading later{fd, false, r.page, later_snapshot, later_starts, r.watch};
    std::optional<SecondHalf> half;
    LaterFirst first;
    bool met = false;
    {
        RecordReader reader(fd);
        for (std::size_t n = 0; !met; ++n) {
            const DirectoryRecords records = reader.next();
            if (records.got < 0) {
                errno = records.error;
                return ReadEnd::failed;
            }
            if (records.got == 0) {
                break;
            }
            const auto got = static_cast<std::size_t>(records.got);
            if (n == 0 && split != nullptr) {
                const int64_t from = later_start(fd, records, *split);
                if (from >= 0) {
                    half.emplace(
                        split->later_fd >= 0 ? split->later_fd : fd, from,
                        [&later](const RawEntry& entry) { return add_entry(later, entry); });
                }
            } else if (n == 1 && half) {
                first.known = half->first_entry(first.entry);
            }
            if (!add_records(r, records.data, got, first, met)) {
                return ReadEnd::stopped;
            }
        }
    }
    if (split != nullptr) {
        tell(*split, !half ? SplitEnd::one_part : met ? SplitEnd::joined : SplitEnd::unmet);
    }
    if (!met) {
        // Read whole in one: the later part is not needed.
        return ReadEnd::complete;
    }
    if (!half->finish()) {
        // The later part failed: the whole directory again, in one read.
        half.reset();
        r.snapshot.clear();
        r.starts.clear();
        tell(*split, SplitEnd::read_again);
        if (lseek(fd, 0, SEEK_SET) != 0) {
            return ReadEnd::failed;
        }
        return read_entries(fd, r, nullptr);
    }
    half.reset();
    r.snapshot.append(std::move(later_snapshot));
    r.starts.insert(r.starts.end(), later_starts.begin(), later_starts.end());
    return ReadEnd::complete;
}

} // namespace

ReadEnd read_host_entries(int fd, const CodePageTable& page, DirectorySnapshot& snapshot,
                          std::vector<NameStart>& starts, const EntryWatch& watch,
                          const SplitChoice& split) {
    const Reading r{fd, watch.details && on_vfat(fd), page, snapshot, starts, watch};
    // Only a plain listing is read in two parts: a watch sees the entries
    // in order, and may stop at any of them.
    const bool may_split = watch.seen == nullptr && !r.vfat;
    if (!may_split) {
        tell(split, SplitEnd::one_part);
    }
    return read_entries(fd, r, may_split ? &split : nullptr);
}

} // namespace dos::host
