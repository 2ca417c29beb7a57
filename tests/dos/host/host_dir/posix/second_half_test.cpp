// A large directory in memory read in two parts at once: where the second
// part starts, that it is the rest of the order one read gives, that a part
// that fails or has nothing is not taken, and that a drive's listing of such
// a directory keeps the directory's order and each entry's details.
#include "dos/host/codepage/codepage.h"
#include "dos/host/drive_kinds/drive_chooser.h"
#include "dos/host/drives/byte_order.h"
#include "dos/host/host_dir/posix/record_reader.h"
#include "dos/host/host_dir/posix/second_half.h"
#include "tests/support/listing_text.h"
#include "tests/support/run_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <linux/magic.h>
#include <new>
#include <string>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using dos::host::RawEntry;
using dos::host::RecordReader;
using dos::host::SecondHalf;

bool is_tmpfs(const std::string& path) {
    struct statfs info {};
    return statfs(path.c_str(), &info) == 0 && info.f_type == TMPFS_MAGIC;
}

// A directory of its own in /dev/shm, the memory file system, removed with
// all it holds.
class MemoryDir {
  public:
    MemoryDir() {
        std::string name = "/dev/shm/dosconsole-halves-XXXXXX";
        if (is_tmpfs("/dev/shm") && mkdtemp(name.data()) != nullptr) {
            path_ = name;
        }
    }
    ~MemoryDir() {
        if (!path_.empty()) {
            std::error_code ignored;
            fs::remove_all(path_, ignored);
        }
    }
    MemoryDir(const MemoryDir&) = delete;
    MemoryDir& operator=(const MemoryDir&) = delete;
    bool made() const { return !path_.empty(); }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

std::string file_name(char prefix, int n) {
    std::string digits = std::to_string(n);
    return prefix + std::string(7 - digits.size(), '0') + digits + ".txt";
}

void make_files(const std::string& dir, char prefix, int from, int to, int step = 1) {
    for (int n = from; n < to; n += step) {
        const int fd = open((dir + "/" + file_name(prefix, n)).c_str(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        close(fd);
    }
}

void remove_files(const std::string& dir, char prefix, int from, int to, int step) {
    for (int n = from; n < to; n += step) {
        unlink((dir + "/" + file_name(prefix, n)).c_str());
    }
}

struct Read {
    std::vector<std::string> names; // every record's name, "." and ".." too
    int64_t later_start = -1;       // later_part_start after the first read
};

// One read of the whole directory, in order.
Read read_in_one(const std::string& dir) {
    Read r;
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::vector<char> records(RecordReader::read_size);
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
            const RawEntry entry = dos::host::raw_entry(records.data(), at);
            r.names.emplace_back(entry.name);
            at = entry.next;
        }
    }
    close(fd);
    return r;
}

// The names a second part from position from gives, and whether it was
// whole.
std::pair<std::vector<std::string>, bool> later_part(const std::string& dir, int64_t from) {
    std::vector<std::string> names;
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool whole = false;
    {
        SecondHalf half(fd, from, [&names](const RawEntry& entry) {
            names.emplace_back(entry.name);
            return true;
        });
        uint64_t inode = 0;
        std::string first;
        const bool has_first = half.first_entry(inode, first);
        // The names are the thread's until the part is finished.
        whole = half.finish();
        EXPECT_EQ(has_first, !names.empty());
        EXPECT_TRUE(!has_first || first == names.front());
    }
    close(fd);
    return {names, whole};
}

// Whether this kernel's tmpfs counts its positions down along a read, as
// the second part needs; otherwise every directory is read in one.
bool counts_down(const std::string& dir) {
    return read_in_one(dir).later_start >= 0;
}

TEST(SecondHalf, StartsOnlyPastManyEntriesOfADirectoryInMemory) {
    MemoryDir few;
    MemoryDir many;
    if (!few.made() || !many.made()) {
        GTEST_SKIP() << "no tmpfs at /dev/shm";
    }
    make_files(few.path(), 'f', 0, 3000);
    make_files(many.path(), 'f', 0, 50000);
    EXPECT_EQ(read_in_one(few.path()).later_start, -1);
    const Read r = read_in_one(many.path());
    if (r.later_start < 0) {
        GTEST_SKIP() << "this kernel's tmpfs positions do not count down";
    }
    // Its later half: about 25,000 of the 50,000.
    EXPECT_GT(r.later_start, 20000);
    EXPECT_LT(r.later_start, 27000);

    // Elsewhere the positions mean other things: no second part.
    e2e::TempDir on_disk;
    if (is_tmpfs(on_disk.path())) {
        return;
    }
    make_files(on_disk.path(), 'f', 0, 50000);
    EXPECT_EQ(read_in_one(on_disk.path()).later_start, -1);
}

TEST(SecondHalf, IsTheRestOfTheOrderOneReadGives) {
    MemoryDir dir;
    if (!dir.made()) {
        GTEST_SKIP() << "no tmpfs at /dev/shm";
    }
    // Positions left free all over: removed names, and names made later.
    make_files(dir.path(), 'f', 0, 60000);
    remove_files(dir.path(), 'f', 0, 60000, 3);
    make_files(dir.path(), 'g', 0, 20000);
    remove_files(dir.path(), 'f', 1, 60000, 7);
    const Read one = read_in_one(dir.path());
    if (one.later_start < 0) {
        GTEST_SKIP() << "this kernel's tmpfs positions do not count down";
    }
    const auto [later, whole] = later_part(dir.path(), one.later_start);
    EXPECT_TRUE(whole);
    ASSERT_FALSE(later.empty());
    const auto at = std::find(one.names.begin(), one.names.end(), later.front());
    ASSERT_NE(at, one.names.end());
    EXPECT_EQ(later, std::vector<std::string>(at, one.names.end()));
    EXPECT_GT(later.size(), one.names.size() / 4);
    EXPECT_LT(later.size(), one.names.size() * 3 / 4);
}

TEST(SecondHalf, APartThatFailsIsNotWholeAndOneWithNothingHasNoFirstEntry) {
    MemoryDir dir;
    if (!dir.made()) {
        GTEST_SKIP() << "no tmpfs at /dev/shm";
    }
    make_files(dir.path(), 'f', 0, 50000);
    const Read one = read_in_one(dir.path());
    if (one.later_start < 0) {
        GTEST_SKIP() << "this kernel's tmpfs positions do not count down";
    }
    const int fd = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (const bool throws : {false, true}) {
        int added = 0;
        SecondHalf half(fd, one.later_start, [&added, throws](const RawEntry&) {
            if (++added > 10 && throws) {
                throw std::bad_alloc();
            }
            return added <= 10;
        });
        EXPECT_FALSE(half.finish()) << throws;
        EXPECT_EQ(added, 11) << throws;
    }
    // The oldest names hold the positions the part starts from: with them
    // gone it has nothing.
    remove_files(dir.path(), 'f', 0, 40000, 1);
    SecondHalf empty(fd, one.later_start, [](const RawEntry&) { return true; });
    uint64_t inode = 0;
    std::string name;
    EXPECT_FALSE(empty.first_entry(inode, name));
    EXPECT_TRUE(empty.finish());
    close(fd);
}

// A drive's listing of such a directory: every file in the directory's
// order, with the size a stat gave where it gave one, in either part.
TEST(SecondHalf, ADrivesListingKeepsTheOrderAndTheDetails) {
    MemoryDir dir;
    if (!dir.made()) {
        GTEST_SKIP() << "no tmpfs at /dev/shm";
    }
    {
        const int fd = open((dir.path() + "/target.bin").c_str(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, "0123456789", 10), 10);
        close(fd);
    }
    // Links, which only a stat tells from a directory, all along the order.
    for (int n = 0; n < 45000; n += 4500) {
        make_files(dir.path(), 'f', n, n + 4499);
        fs::create_symlink("target.bin", dir.path() + "/" + file_name('l', n));
    }
    remove_files(dir.path(), 'f', 0, 45000, 5);
    make_files(dir.path(), 'g', 0, 10000);
    if (!counts_down(dir.path())) {
        GTEST_SKIP() << "this kernel's tmpfs positions do not count down";
    }

    std::vector<std::string> expected;
    for (const std::string& name : e2e::host_order(dir.path())) {
        if (name == "." || name == "..") {
            continue;
        }
        std::string upper = name;
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        expected.push_back(e2e::padded(upper));
    }
    dos::host::DirectorySnapshot snapshot;
    const auto drive = dos::host::open_drive(dir.path().c_str());
    ASSERT_NE(drive, nullptr);
    ASSERT_TRUE(drive->read_current_directory(snapshot));
    std::vector<std::string> got;
    std::size_t links = 0;
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        got.emplace_back(snapshot[i].name, snapshot[i].name + 11);
        const bool link = got.back()[0] == 'L';
        links += link ? 1 : 0;
        EXPECT_EQ(dos::host::get_le32(snapshot.details(i).size), link ? 10u : 0u) << got.back();
    }
    EXPECT_EQ(links, 10u);
    EXPECT_EQ(got, expected);
}

} // namespace
