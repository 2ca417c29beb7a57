// A large directory read in two parts at once: where the later part starts,
// that a part read from any position of one read is the rest of that read,
// that a part that is stopped, fails or has nothing is not taken, and that a
// listing read in two (its later part started anywhere, or reading another
// directory's order) is the order and the details one read gives.
#include "dos/host/codepage/codepage.h"
#include "dos/host/drive_kinds/drive_chooser.h"
#include "dos/host/drives/byte_order.h"
#include "dos/host/host_dir/host_entries.h"
#include "dos/host/host_dir/record_reader.h"
#include "dos/host/host_dir/second_half.h"
#include "tests/support/listing_text.h"
#include "tests/support/run_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <linux/magic.h>
#include <new>
#include <optional>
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
using dos::host::SplitEnd;

bool is_tmpfs(const std::string& path) {
    struct statfs info {};
    return statfs(path.c_str(), &info) == 0 && info.f_type == TMPFS_MAGIC;
}

// A directory of its own, removed with all it holds: in /dev/shm, the
// memory file system the listing reads in two parts, where there is one.
class ScratchDir {
  public:
    ScratchDir() {
        std::string name =
            (is_tmpfs("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string()) +
            "/dosconsole-halves-XXXXXX";
        if (mkdtemp(name.data()) != nullptr) {
            path_ = name;
        }
    }
    ~ScratchDir() {
        if (!path_.empty()) {
            std::error_code ignored;
            fs::remove_all(path_, ignored);
        }
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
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

// Names removed and made all over the order: positions left free.
void make_holey_directory(const std::string& dir) {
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
            r.positions.push_back(entry.position_after);
            at = entry.next;
        }
    }
    close(fd);
    return r;
}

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

std::string basis_of(const std::string& name) {
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return e2e::padded(upper);
}

// One name in a thousand, all along the order, made a link to a file of
// 1 to 5 bytes, whose size the listing gives (only a stat tells a link from
// a directory); the other files' sizes are not read.
bool is_link(const std::string& name) {
    return name[0] == 'f' && std::stoi(name.substr(1, 7)) % 1000 == 0;
}

uint32_t size_of(const std::string& name) {
    return is_link(name) ? static_cast<uint32_t>(std::stoi(name.substr(1, 7)) / 1000 % 5 + 1) : 0;
}

void make_links(const std::string& dir) {
    for (int k = 1; k <= 5; ++k) {
        const std::string target = dir + "/size" + std::to_string(k) + ".bin";
        close(open(target.c_str(), O_CREAT | O_WRONLY, 0644));
        fs::resize_file(target, static_cast<uintmax_t>(k));
    }
    for (int n = 0; n < 60000; n += 1000) {
        const std::string name = file_name('f', n);
        if (unlink((dir + "/" + name).c_str()) == 0) {
            fs::create_symlink("size" + std::to_string(size_of(name)) + ".bin", dir + "/" + name);
        }
    }
}

struct Listing {
    std::vector<std::string> names;
    std::vector<uint32_t> sizes;
    SplitEnd end = SplitEnd::one_part;
};

Listing list(int fd, const dos::host::SplitChoice& choice) {
    Listing listing;
    dos::host::SplitChoice told = choice;
    told.end = &listing.end;
    dos::host::DirectorySnapshot snapshot;
    std::vector<dos::host::NameStart> starts;
    lseek(fd, 0, SEEK_SET);
    const auto read =
        dos::host::read_host_entries(fd, dos::host::code_page(), snapshot, starts, {}, told);
    EXPECT_EQ(read, dos::host::ReadEnd::complete);
    EXPECT_EQ(starts.size(), snapshot.size());
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        listing.names.emplace_back(snapshot[i].name, snapshot[i].name + 11);
        listing.sizes.push_back(dos::host::get_le32(snapshot.details(i).size));
    }
    return listing;
}

// A listing whose later part starts anywhere, or reads another directory's
// order: the entries and details one read gives, whichever way it went.
TEST(SecondHalf, AListingReadInTwoIsTheOrderOneReadGives) {
    ScratchDir dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string a = dir.path() + "/a";
    const std::string b = dir.path() + "/b";
    const std::string gone = dir.path() + "/gone";
    ASSERT_EQ(mkdir(a.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(b.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(gone.c_str(), 0755), 0);
    make_holey_directory(a);
    make_links(a);
    const Read one = read_in_one(a);
    Listing expected;
    std::size_t links = 0;
    for (const std::string& name : one.names) {
        if (name != "." && name != "..") {
            expected.names.push_back(basis_of(name));
            expected.sizes.push_back(size_of(name));
            links += is_link(name) ? 1 : 0;
        }
    }
    EXPECT_GT(links, 20u);
    // The same files (the same inodes and names) made in another order.
    const std::size_t count = one.names.size();
    ASSERT_NE(count % 7919, 0u); // i * 7919 % count takes each i once
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& name = one.names[i * 7919 % count];
        if (name != "." && name != "..") {
            fs::create_hard_link(a + "/" + name, b + "/" + name);
        }
    }
    const Read other = read_in_one(b);
    const int fd = open(a.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int b_fd = open(b.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int gone_fd = open(gone.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(rmdir(gone.c_str()), 0);
    const std::size_t n = one.names.size();
    const std::size_t mid = n / 2;
    const std::size_t b_mid = other.names.size() / 2;
    // Whether b's order from its middle is a's from the same name.
    const auto at_a = std::find(one.names.begin(), one.names.end(), other.names[b_mid + 1]);
    const bool same_rest = std::equal(other.names.begin() + static_cast<std::ptrdiff_t>(b_mid + 1),
                                      other.names.end(), at_a, one.names.end());

    struct Case {
        const char* what;
        std::optional<int64_t> start;
        int later_fd;
        std::optional<SplitEnd> end; // the way it must go, where only one is right
    };
    const int64_t middle = one.positions[mid];
    const Case cases[] = {
        {"later part from the middle", middle, -1, SplitEnd::joined},
        {"later part from within the first read", one.positions[5], -1, SplitEnd::unmet},
        {"later part past the last entry", one.positions[n - 1], -1, SplitEnd::unmet},
        {"later part that fails", middle, gone_fd, SplitEnd::unmet},
        {"later part in another order", other.positions[b_mid], b_fd,
         same_rest ? std::nullopt : std::optional(SplitEnd::unmet)},
        {"no later part", -1, -1, SplitEnd::one_part},
        {"later part from the start", 0, -1, std::nullopt},
        {"later part from a position after the middle's", middle + 1, -1, std::nullopt},
        {"later part from a position before the middle's", middle - 1, -1, std::nullopt},
        {"later part from far past any position", int64_t{1} << 40, -1, std::nullopt},
        {"later part from the largest position", std::numeric_limits<int64_t>::max(), -1,
         std::nullopt},
    };
    for (const Case& c : cases) {
        const Listing got = list(fd, {c.start, c.later_fd, nullptr});
        EXPECT_EQ(got.names, expected.names) << c.what;
        EXPECT_EQ(got.sizes, expected.sizes) << c.what;
        if (c.end) {
            EXPECT_EQ(static_cast<int>(got.end), static_cast<int>(*c.end)) << c.what;
        }
    }
    close(gone_fd);
    close(b_fd);
    close(fd);
}

// A drive's listing of such a directory, as the drive chooses its parts on
// this machine: every file in the directory's order, with the size a stat
// gave where it gave one.
TEST(SecondHalf, ADrivesListingKeepsTheOrderAndTheDetails) {
    ScratchDir dir;
    ASSERT_FALSE(dir.path().empty());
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

    std::vector<std::string> expected;
    for (const std::string& name : e2e::host_order(dir.path())) {
        if (name != "." && name != "..") {
            expected.push_back(basis_of(name));
        }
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
