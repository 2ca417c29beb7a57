#include "dos/host/host_dir/record_reader.h"

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <pthread.h>
#include <system_error>

namespace dos::host {

namespace {

// A read this full says that more records may follow: no record is longer.
constexpr std::size_t longest_record = 24 + 256;

} // namespace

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
        if (n == 0 && slot.got > 0 &&
            static_cast<std::size_t>(slot.got) > read_size - longest_record) {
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
    // The thread takes no signal: they are the program's, and its handlers
    // expect the main thread. It starts with every signal blocked, as it
    // inherits the mask in force.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    try {
        thread_ = std::thread([this] { read_ahead(); });
    } catch (const std::system_error&) {
        // No thread: every read is made by next().
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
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
