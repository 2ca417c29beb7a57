// The later part of a large directory, read on a thread of its own while
// the caller reads on from the start. Where the kernel's making of the
// records is the slower side (a directory in memory), two reads at once
// take about half as long as one (the README's performance section has the
// gain).
//
// The order stays the one a single read gives: the caller stops where it
// meets the first entry of the later part, and the later part follows from
// there. It meets it only where both reads give that entry the same
// position after it: a read goes on from a position alone, so both reads'
// entries from there on are the same. Where the caller never meets it (the
// directory changed, or a kernel whose positions mean something else), the
// caller has read the whole directory itself and the later part is dropped.
#pragma once

#include "dos/host/host_dir/posix/directory_records.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace dos::host {

// Where the directory that fd has open, whose first read gave
// records[0..got), is read in two parts: the position the later part
// starts from, or -1 for a read in one. Only in a tmpfs directory, whose
// positions are plain numbers that count down along the read, and only
// where the later part holds many entries.
int64_t later_part_start(int fd, const char* records, std::size_t got);
// The same for records of a file system whose positions are plain
// numbers: half the last position where they count down and many are left.
int64_t later_part_start(const char* records, std::size_t got);

class SecondHalf {
  public:
    // Reads the directory that fd has open from position from to its end,
    // through a descriptor of its own, and calls add for each entry in
    // order, on a thread of its own. add throws or returns false where it
    // fails; the part is then not whole.
    SecondHalf(int fd, int64_t from, std::function<bool(const RawEntry&)> add);
    // Stops the reading at the next read and waits for the thread.
    ~SecondHalf();
    SecondHalf(const SecondHalf&) = delete;
    SecondHalf& operator=(const SecondHalf&) = delete;

    // The part's first entry: its inode, its name, and the position a
    // read goes on from after it.
    struct First {
        uint64_t inode = 0;
        std::string name;
        int64_t position_after = 0;
    };
    // Waits for the part's first entry; false where it has none (nothing
    // past from, a failed read, no thread).
    bool first_entry(First& first);
    // Waits for the end of the part: true when every entry to the
    // directory's end was added.
    bool finish();

  private:
    void read();
    void publish_first(const RawEntry* entry);

    int fd_;
    std::function<bool(const RawEntry&)> add_;
    std::mutex mutex_;
    std::condition_variable first_known_;
    bool known_ = false;
    bool has_first_ = false;
    First first_;
    bool stop_ = false; // under mutex_
    bool whole_ = false;
    std::thread thread_;
};

} // namespace dos::host
