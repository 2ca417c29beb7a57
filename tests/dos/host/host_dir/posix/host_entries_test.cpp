// A large directory's listing, which a plain listing reads in two parts at
// once: with its later part started anywhere (where one read left off,
// within the first read, past the end, at numbers no read gave), failing,
// or reading another directory's order, the listing holds the entries and
// details of one read in its order; and a drive's listing, as the drive
// chooses its parts on this machine, does too.
#include "dos/host/codepage/codepage.h"
#include "dos/host/drive_kinds/drive_chooser.h"
#include "dos/host/drives/byte_order.h"
#include "dos/host/host_dir/posix/host_entries.h"
#include "tests/dos/host/host_dir/posix/large_directory.h"
#include "tests/support/listing_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using dos::host::SplitEnd;
using namespace large_dir;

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
TEST(HostEntries, AListingReadInTwoIsTheOrderOneReadGives) {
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
TEST(HostEntries, ADrivesListingOfALargeDirectoryKeepsTheOrderAndTheDetails) {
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
