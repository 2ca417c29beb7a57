// A large directory's later part read on a thread of its own: where it
// starts, that a part read from any position of one read is the rest of
// that read, and that a part that is stopped or fails is not whole.
#include "dos/host/host_dir/posix/record_reader.h"
#include "dos/host/host_dir/posix/second_half.h"
#include "tests/dos/host/host_dir/posix/large_directory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using dos::host::RawEntry;
using dos::host::SecondHalf;
using namespace large_dir;

// getdents64 records of the given positions, named r0, r1, ...
std::vector<char> records_of(const std::vector<int64_t>& positions) {
    std::vector<char> records;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const std::string name = "r" + std::to_string(i);
        const std::size_t length = (offsetof(dirent64, d_name) + name.size() + 1 + 7) / 8 * 8;
        std::vector<char> record(length, 0);
        const uint64_t inode = i + 100;
        const auto reclen = static_cast<unsigned short>(length);
        std::memcpy(record.data() + offsetof(dirent64, d_ino), &inode, sizeof inode);
        std::memcpy(record.data() + offsetof(dirent64, d_off), &positions[i], sizeof positions[i]);
        std::memcpy(record.data() + offsetof(dirent64, d_reclen), &reclen, sizeof reclen);
        record[offsetof(dirent64, d_type)] = DT_REG;
        std::memcpy(record.data() + offsetof(dirent64, d_name), name.c_str(), name.size());
        records.insert(records.end(), record.begin(), record.end());
    }
    return records;
}

std::vector<int64_t> counting(int64_t from, int64_t step, int count) {
    std::vector<int64_t> positions;
    for (int i = 0; i < count; ++i) {
        positions.push_back(from + step * i);
    }
    return positions;
}

TEST(SecondHalf, StartsAtHalfTheLastPositionOnlyWherePositionsCountDownPastManyEntries) {
    struct Case {
        const char* what;
        std::vector<int64_t> positions;
        int64_t start;
    };
    const Case cases[] = {
        {"counting down, many left", counting(100000, -1, 2000), 98001 / 2},
        {"counting down in steps", counting(400000, -3, 2000), (400000 - 3 * 1999) / 2},
        {"counting down, few left", counting(34000, -1, 2000), -1},
        {"counting up", counting(3, 1, 2000), -1},
        {"the last two the same", {90000, 80000, 80000}, -1},
        {"one record", {90000}, -1},
        {"no record", {}, -1},
    };
    ScratchDir dir;
    ASSERT_FALSE(dir.path().empty());
    const int in_memory = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // procfs: a file system whose positions are no plain numbers to halve.
    const int elsewhere = open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(in_memory, 0);
    ASSERT_GE(elsewhere, 0);
    for (const Case& c : cases) {
        const std::vector<char> records = records_of(c.positions);
        EXPECT_EQ(dos::host::later_part_start(records.data(), records.size()), c.start) << c.what;
        EXPECT_EQ(dos::host::later_part_start(elsewhere, records.data(), records.size()), -1)
            << c.what;
        if (is_tmpfs(dir.path())) {
            EXPECT_EQ(dos::host::later_part_start(in_memory, records.data(), records.size()),
                      c.start)
                << c.what;
        }
    }
    close(in_memory);
    close(elsewhere);

    // A real directory whose first read holds it nearly whole: no later part.
    make_files(dir.path(), 'f', 0, 3000);
    EXPECT_EQ(read_in_one(dir.path()).later_start, -1);
}

struct Part {
    std::vector<std::string> names;
    bool has_first = false;
    SecondHalf::First first;
    bool whole = false;
};

// What a part read from position from of the directory that fd has open
// gives.
Part later_part(int fd, int64_t from) {
    Part part;
    SecondHalf half(fd, from, [&part](const RawEntry& entry) {
        part.names.emplace_back(entry.name);
        return true;
    });
    part.has_first = half.first_entry(part.first);
    // The names are the thread's until the part is finished.
    part.whole = half.finish();
    return part;
}

TEST(SecondHalf, FromAPositionOfOneReadIsTheRestOfThatRead) {
    ScratchDir dir;
    ASSERT_FALSE(dir.path().empty());
    make_holey_directory(dir.path());
    const Read one = read_in_one(dir.path());
    const std::size_t n = one.names.size();
    ASSERT_GT(n, 50000u);
    const int fd = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // After the k-th record, the last one's included: then nothing is left.
    for (const std::size_t k : {std::size_t{0}, std::size_t{1}, n / 3, n / 2, n - 2, n - 1}) {
        const Part part = later_part(fd, one.positions[k]);
        const auto rest = one.names.begin() + static_cast<std::ptrdiff_t>(k + 1);
        EXPECT_EQ(part.names, std::vector<std::string>(rest, one.names.end())) << k;
        EXPECT_TRUE(part.whole) << k;
        ASSERT_EQ(part.has_first, k + 1 < n) << k;
        if (part.has_first) {
            EXPECT_EQ(part.first.name, one.names[k + 1]) << k;
            EXPECT_EQ(part.first.position_after, one.positions[k + 1]) << k;
        }
    }
    close(fd);
}

TEST(SecondHalf, APartThatIsStoppedOrFailsIsNotWhole) {
    ScratchDir dir;
    ASSERT_FALSE(dir.path().empty());
    make_files(dir.path(), 'f', 0, 5000);
    const int fd = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (const bool throws : {false, true}) {
        int added = 0;
        SecondHalf half(fd, 0, [&added, throws](const RawEntry&) {
            if (++added > 10 && throws) {
                throw std::bad_alloc();
            }
            return added <= 10;
        });
        SecondHalf::First first;
        EXPECT_TRUE(half.first_entry(first)) << throws;
        EXPECT_EQ(first.name, ".") << throws;
        EXPECT_FALSE(half.finish()) << throws;
        EXPECT_EQ(added, 11) << throws;
    }
    // A directory that is gone: no read, no first entry, not whole.
    const std::string gone = dir.path() + "/gone";
    ASSERT_EQ(mkdir(gone.c_str(), 0755), 0);
    const int gone_fd = open(gone.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(rmdir(gone.c_str()), 0);
    const Part part = later_part(gone_fd, 0);
    EXPECT_FALSE(part.has_first);
    EXPECT_FALSE(part.whole);
    EXPECT_TRUE(part.names.empty());
    close(gone_fd);
    close(fd);
}

} // namespace
