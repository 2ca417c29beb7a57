#include "dos/host/host_dir/posix/record_reader.h"

#include "dos/host/process/quiet_thread.h"

#include <cerrno>
#include <dirent.h>

namespace dos::host {

RecordReader::RecordReader(int fd) : fd_(fd) {
    for (Slot& slot : slots_) {
        slot.data = std::make_unique_for_overwrite<char[]>(read_size);
    }
}

RecordReader::~RecordReader() {
    if (thread_.joinable()) {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        freed_.notify_one();
        thread_.join();
    }
}

void RecordReader::read_into(Slot& slot) const {
    slot.got = getdents64(fd_, slot.data.get(), read_size);
    slot.error = slot.got < 0 ? errno : 0;
}

DirectoryRecords RecordReader::next() {
    const std::size_t n = taken_++;
    Slot& slot = slots_[n % slot_count];
    if (!thread_.joinable()) {
        // The first read, and every read of a directory that did not fill
        // the first, is made here.
        read_into(slot);
        if (n == 0 && filled(slot.got)) {
            made_count_ = 1;
            start_reading_ahead();
        }
    } else {
        std::unique_lock lock(mutex_);
        // The read before this one is done with: its slot is free again.
        done_count_ = n;
        freed_.notify_one();
        made_.wait(lock, [this, n] { return made_count_ > n; });
    }
    return {slot.data.get(), slot.got, slot.error};
}

void RecordReader::start_reading_ahead() {
    // Without a thread every read is made by next().
    thread_ = quiet_thread([this] { read_ahead(); });
}

void RecordReader::read_ahead() {
    for (std::size_t n = 1;; ++n) {
        {
            std::unique_lock lock(mutex_);
            freed_.wait(lock, [this, n] { return stop_ || n - done_count_ < slot_count; });
            if (stop_) {
                return;
            }
        }
        Slot& slot = slots_[n % slot_count];
        read_into(slot);
        const bool last = slot.got <= 0;
        {
            const std::lock_guard lock(mutex_);
            made_count_ = n + 1;
        }
        made_.notify_one();
        if (last) {
            return;
        }
    }
}

} // namespace dos::host
