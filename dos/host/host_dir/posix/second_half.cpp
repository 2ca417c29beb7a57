/*
 * Works out where a large tmpfs directory can be split, and reads the later part on a thread that
 * hands each entry to a callback. The constructor starts the thread; the thread publishes its
 * first entry, or that there is none, and at its end records whether the part is whole. The mutex
 * guards those results and the stop flag.
 */
#include "dos/host/host_dir/posix/second_half.h"

#include "dos/host/host_dir/posix/record_reader.h"
#include "dos/host/process/quiet_thread.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <utility>

namespace dos::host {

namespace {

// Below this many positions left after the first read, one read is soon
// done and a thread and a descriptor of its own cost more than they save.
constexpr int64_t split_from = 32768;

} // namespace

int64_t later_part_start(int fd, const char* records, std::size_t got) {
    struct statfs fs {};
    if (fstatfs(fd, &fs) != 0 || fs.f_type != TMPFS_MAGIC) {
        return -1;
    }
    return later_part_start(records, got);
}

int64_t later_part_start(const char* records, std::size_t got) {
    int64_t before = -1;
    int64_t last = -1;
    for (std::size_t at = 0; at < got;) {
        const RawEntry entry = raw_entry(records, at);
        before = last;
        last = entry.position_after;
        at = entry.next;
    }
    // With fewer than two records before is still -1 and the read stays in one. Last positions
    // 100001 and then 100000 count down with enough left, so the later part starts from 50000.
    if (before < 0 || last >= before || last < split_from) {
        return -1;
    }
    return last / 2;
}

// Opening "." anew gives a descriptor with a read position of its own; a duplicate would share the
// caller's, and the lseek would move the caller's read.
SecondHalf::SecondHalf(int fd, int64_t from, std::function<bool(const RawEntry&)> add)
    : fd_(openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)), add_(std::move(add)) {
    if (fd_ >= 0 && lseek(fd_, from, SEEK_SET) == from) {
        thread_ = quiet_thread([this] { read(); });
    }
    // With no thread to publish anything, first_entry() would wait for ever.
    if (!thread_.joinable()) {
        publish_first(nullptr);
    }
}

SecondHalf::~SecondHalf() {
    if (thread_.joinable()) {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        // The thread reads through fd_, so it must have ended before the close.
        thread_.join();
    }
    if (fd_ >= 0) {
        close(fd_);
    }
}

void SecondHalf::publish_first(const RawEntry* entry) {
    {
        const std::lock_guard lock(mutex_);
        known_ = true;
        has_first_ = entry != nullptr;
        if (entry != nullptr) {
            // The name is copied, as the record's bytes last only until the reader's next call.
            first_ = {entry->inode, entry->name, entry->position_after};
        }
    }
    first_known_.notify_all();
}

void SecondHalf::read() {
    bool first = true;
    bool whole = false;
    try {
        // Read ahead as the first part is: the kernel makes the next records
        // while this thread adds the last ones.
        RecordReader reader(fd_);
        for (bool stopped = false; !stopped;) {
            const DirectoryRecords records = reader.next();
            if (records.got <= 0) {
                whole = records.got == 0;
                break;
            }
            for (std::size_t at = 0; at < static_cast<std::size_t>(records.got);) {
                const RawEntry entry = raw_entry(records.data, at);
                if (first) {
                    publish_first(&entry);
                    first = false;
                }
                if (!add_(entry)) {
                    stopped = true;
                    break;
                }
                at = entry.next;
            }
            const std::lock_guard lock(mutex_);
            stopped = stopped || stop_;
        }
    } catch (...) {
        // Out of memory: the part is not whole.
        whole = false;
    }
    // An empty part, or a failure before its first entry, must still wake first_entry().
    if (first) {
        publish_first(nullptr);
    }
    const std::lock_guard lock(mutex_);
    whole_ = whole;
}

bool SecondHalf::first_entry(First& first) {
    std::unique_lock lock(mutex_);
    first_known_.wait(lock, [this] { return known_; });
    first = first_;
    return has_first_;
}

bool SecondHalf::finish() {
    if (!thread_.joinable()) {
        return false;
    }
    // read() sets whole_ as its last step, so it is final only after the join. A second call finds
    // no thread to join and returns false.
    thread_.join();
    const std::lock_guard lock(mutex_);
    return whole_;
}

} // namespace dos::host
