// The getdents64 records of an open directory, one read after another. A
// directory that fills the first read is read ahead on a thread of its
// own: the kernel makes the records of one read while the caller looks at
// those of the last, and in a large directory the kernel's part is most of
// the time (the README's performance section has the gain).
#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <sys/types.h>
#include <thread>

namespace dos::host {

// The records of one read: got bytes from data; got 0 at the directory's
// end, -1 on failure with error the errno.
struct DirectoryRecords {
    const char* data;
    ssize_t got;
    int error;
};

class RecordReader {
  public:
    explicit RecordReader(int fd);
    // Stops reading ahead and waits for the thread, which is then in no
    // read: the descriptor may be closed after.
    ~RecordReader();
    RecordReader(const RecordReader&) = delete;
    RecordReader& operator=(const RecordReader&) = delete;

    // The next read's records, which stay where they are until the next
    // call. Not to be called again after an end or a failure.
    DirectoryRecords next();

    // True when a read that gave got bytes says that more records may
    // follow: no record is longer than what it left unused.
    static bool filled(ssize_t got) {
        return got > 0 && static_cast<std::size_t>(got) > read_size - longest_record;
    }

    static constexpr std::size_t read_size = 64 * 1024;

  private:
    static constexpr std::size_t longest_record = 24 + 256;
    // Reads made ahead and not yet looked at, at most.
    static constexpr std::size_t slot_count = 3;

    struct Slot {
        std::unique_ptr<char[]> data;
        ssize_t got = 0;
        int error = 0;
    };

    void read_into(Slot& slot) const;
    void start_reading_ahead();
    void read_ahead();

    int fd_;
    std::array<Slot, slot_count> slots_;
    std::size_t taken_ = 0; // reads handed to the caller; read n lies in slot n % slot_count

    // Shared with the thread, under mutex_: the reads made, the reads the
    // caller is done with, and whether to stop.
    std::mutex mutex_;
    std::condition_variable made_;
    std::condition_variable freed_;
    std::size_t made_count_ = 0;
    std::size_t done_count_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

} // namespace dos::host
