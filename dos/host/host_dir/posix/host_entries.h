// Reading a host directory as a listing sees it: its entries in directory
// order into a snapshot, each file and directory with its basis name and
// attribute (hidden names and entries that are neither left out), and the
// names' starts for the short-name generator. The listing of a host
// directory drive and the look-up of a current directory's component by
// its short name read a directory the same way, so that the look-up finds
// the names the listing gives.
#pragma once

#include "dos/host/codepage/codepage_tables.h"
#include "dos/host/drives/directory_snapshot.h"
#include "dos/host/host_dir/posix/host_entry_kind.h"
#include "dos/host/host_dir/snapshot_names.h"
#include "dos/host/short_names/short_names.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace dos::host {

// One entry as the read meets it. A hidden name is shown too (its start
// hidden, its basis of no use), though it goes into no snapshot.
struct SeenEntry {
    const char* name;     // the host name
    EntryKind kind;       // a file or a directory
    NameStart start;      // what its name needs
    const uint8_t* basis; // its 11-byte basis name
    std::size_t index;    // its place in the snapshot
};

// What a read does besides filling the snapshot.
struct EntryWatch {
    // Each entry's time, date and size where they come without a stat of
    // every file, and on a vfat mount the file's own attributes: for a
    // listing, which shows them.
    bool details = true;
    // Called for every file and directory; false stops the read there.
    bool (*seen)(void* context, const SeenEntry& entry) = nullptr;
    void* context = nullptr;
};

enum class ReadEnd : uint8_t { complete, stopped, failed };

// How a plain listing's read went: in one part (no later part was started),
// in two joined where the first met the later part's first entry, in one
// with the later part dropped (never met: it had nothing, failed at its
// start, or its first entry came where the first part's did not), or read
// again in one after the later part failed.
enum class SplitEnd : uint8_t { one_part, joined, unmet, read_again };

// Where a large directory's later part is read from, for tests: by default
// where later_part_start says, on tmpfs only.
struct SplitChoice {
    // Where given, the later part starts at this position (-1: none) on any
    // file system, once the first read is full.
    std::optional<int64_t> start;
    // Where not -1, the later part reads this open directory instead.
    int later_fd = -1;
    // Where given, set to how the read went.
    SplitEnd* end = nullptr;
};

// Every entry of the open directory fd from its start, in directory order,
// into snapshot, and one start for each into starts; failed (errno set)
// when the directory cannot be read to its end.
ReadEnd read_host_entries(int fd, const CodePageTable& page, DirectorySnapshot& snapshot,
                          std::vector<NameStart>& starts, const EntryWatch& watch = {},
                          const SplitChoice& split = {});

} // namespace dos::host
