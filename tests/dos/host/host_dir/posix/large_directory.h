// Large directories for the tests of their reading in two parts: a
// directory of its own (in the memory file system where there is one),
// names made and removed all over the order, and one read of it with each
// record's position.
#pragma once

#include "dos/host/host_dir/posix/directory_records.h"
#include "dos/host/host_dir/posix/record_reader.h"
#include "dos/host/host_dir/posix/second_half.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <linux/magic.h>
#include <string>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

namespace large_dir {

inline bool is_tmpfs(const std::string& path) {
    struct statfs info {};
    return statfs(path.c_str(), &info) == 0 && info.f_type == TMPFS_MAGIC;
}

// A directory of its own, removed with all it holds: in /dev/shm, the
// memory file system the listing reads in two parts, where there is one.
class ScratchDir {
  public:
    ScratchDir() {
        std::string name =
            (is_tmpfs("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string()) +
            "/dosconsole-halves-XXXXXX";
        if (mkdtemp(name.data()) != nullptr) {
            path_ = name;
        }
    }
    ~ScratchDir() {
        if (!path_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);
        }
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

inline std::string file_name(char prefix, int n) {
    std::string digits = std::to_string(n);
    return prefix + std::string(7 - digits.size(), '0') + digits + ".txt";
}

inline void make_files(const std::string& dir, char prefix, int from, int to, int step = 1) {
    for (int n = from; n < to; n += step) {
        const int fd = open((dir + "/" + file_name(prefix, n)).c_str(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        close(fd);
    }
}

inline void remove_files(const std::string& dir, char prefix, int from, int to, int step) {
    for (int n = from; n < to; n += step) {
        unlink((dir + "/" + file_name(prefix, n)).c_str());
    }
}

// Names removed and made all over the order: positions left free.
inline void make_holey_directory(const std::string& dir) {
    make_files(dir, 'f', 0, 60000);
    remove_files(dir, 'f', 0, 60000, 3);
    make_files(dir, 'g', 0, 20000);
    remove_files(dir, 'f', 1, 60000, 7);
}

struct Read {
    std::vector<std::string> names; // every record's name, "." and ".." too
    std::vector<int64_t> positions; // the position after each
    int64_t later_start = -1;       // later_part_start after the first read
};

// One read of the whole directory, in order.
inline Read read_in_one(const std::string& dir) {
    Read r;
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::vector<char> records(dos::host::RecordReader::read_size);
    for (bool first = true;; first = false) {
        const ssize_t got = getdents64(fd, records.data(), records.size());
        if (got <= 0) {
            break;
        }
        const auto size = static_cast<std::size_t>(got);
        if (first) {
            r.later_start = dos::host::later_part_start(fd, records.data(), size);
        }
        for (std::size_t at = 0; at < size;) {
            const dos::host::RawEntry entry = dos::host::raw_entry(records.data(), at);
            r.names.emplace_back(entry.name);
            r.positions.push_back(entry.position_after);
            at = entry.next;
        }
    }
    close(fd);
    return r;
}

} // namespace large_dir
