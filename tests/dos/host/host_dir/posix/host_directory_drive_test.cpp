// What a host directory drive reads: which entries are ordinary files, their
// short names in directory order, and the fields a stat gave.
#include "dos/fcb.h"
#include "dos/host/codepage/codepage.h"
#include "dos/host/drive_kinds/drive_chooser.h"
#include "dos/host/drives/byte_order.h"
#include "dos/host/short_names/short_names.h"
#include "tests/support/listing_text.h"
#include "tests/support/run_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using dos::host::DirectorySnapshot;
using e2e::host_order;
using e2e::padded;

// The name is a fixed field of 11 bytes, eight for the name and three for the extension, blank
// padded and without a dot, so the length is given here: "LETTER.TXT" reads as "LETTER  TXT".
std::string name_of(const dos::host::SnapshotEntry& e) {
    return std::string(e.name, e.name + 11);
}

// Sets ok to false both when no drive opens and when the reading fails. A snapshot comes back
// either way, so callers check ok before they trust an empty one.
DirectorySnapshot read(const std::string& path, bool& ok) {
    DirectorySnapshot snapshot;
    const auto drive = dos::host::open_drive(path.c_str());
    ok = drive != nullptr && drive->read_current_directory(snapshot);
    return snapshot;
}

TEST(HostDirectoryDrive, OrdinaryFilesAreRegularFilesAndLinksToThem) {
    e2e::TempDir dir;
    const std::string& d = dir.path();
    // Names expected in the snapshot. The hidden names, the dangling link, the fifo and the socket
    // are in neither set, so an entry for one of them fails the comparison below.
    const std::set<std::string> files = {"LETTER.TXT", "longfilename1.txt", "MiXeD",
                                         "x\x01y.txt", "del\x7F",           "to_file.lnk"};
    const std::set<std::string> directories = {"longfilename2.txt", "SUBDIR", "to_dir"};
    for (const char* f : {"LETTER.TXT", "longfilename1.txt", "MiXeD", "x\x01y.txt", "del\x7F",
                          ".hidden", ".hidden.txt"}) {
        dir.write_file(f, "12345");
    }
    fs::create_directory(d + "/longfilename2.txt");
    fs::create_directory(d + "/SUBDIR");
    fs::create_symlink("LETTER.TXT", d + "/to_file.lnk");
    fs::create_directory_symlink("SUBDIR", d + "/to_dir");
    fs::create_symlink("nowhere", d + "/dangling");
    ASSERT_EQ(mkfifo((d + "/fifo").c_str(), 0600), 0);
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string sock_path = d + "/sock";
    // Strictly less, so that a zero byte of the cleared address still ends the path after the
    // copy.
    ASSERT_LT(sock_path.size(), sizeof address.sun_path);
    std::copy(sock_path.begin(), sock_path.end(), address.sun_path);
    // Binding is what makes the socket's entry in the directory.
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    // Files and directories take short names in directory order; only the
    // files are left in the snapshot.
    std::vector<std::string> named;
    // The order matters because names that clash take their numbers in turn, and it differs
    // between file systems, so it is read from the host.
    for (const std::string& n : host_order(d)) {
        if (files.count(n) != 0 || directories.count(n) != 0) {
            named.push_back(n);
        }
    }
    const std::vector<std::string> short_names =
        dos::host::short_names_of(named, dos::host::code_page());
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < named.size(); ++i) {
        // A directory's short name is dropped only after the names are given: longfilename2.txt
        // still uses up a number, and longfilename1.txt gets ~2 if it comes later.
        if (files.count(named[i]) != 0) {
            expected.push_back(padded(short_names[i]));
        }
    }

    bool ok = false;
    const DirectorySnapshot snapshot = read(d, ok);
    ASSERT_TRUE(ok);
    std::vector<std::string> got;
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        got.push_back(name_of(snapshot[i]));
        EXPECT_EQ(snapshot[i].attribute, dos::attr_archive);
        for (uint8_t c : snapshot[i].name) {
            EXPECT_TRUE(c >= 0x20 && c != 0x7F) << got.back();
        }
    }
    EXPECT_EQ(got, expected);
    // Whichever of the long names comes first takes ~1.
    std::set<std::string> as_set(got.begin(), got.end());
    // Each erase returns how many it removed, so a sum of 1 means exactly one of the two was
    // there. It also takes that name out, which leaves a set that no longer depends on the order.
    EXPECT_EQ(as_set.erase("LONGFI~1TXT") + as_set.erase("LONGFI~2TXT"), 1u);
    EXPECT_EQ(as_set, (std::set<std::string>{"LETTER  TXT", "MIXED      ", "TO_FILE LNK",
                                             "X_Y~1   TXT", "DEL_~1     "}));
    close(sock);
}

TEST(HostDirectoryDrive, ALinkGivesItsTargetsTimeAndSize) {
    e2e::TempDir dir;
    dir.write_file("target.bin", std::string(1000, 'x'));
    fs::create_symlink("target.bin", dir.path() + "/LINK.BIN");
    struct tm when {};
    when.tm_year = 2001 - 1900;
    // Months count from 0 here, so 8 is September, while the DOS date below counts from 1.
    when.tm_mon = 8;
    when.tm_mday = 9;
    when.tm_hour = 13;
    when.tm_min = 14;
    when.tm_sec = 15;
    when.tm_isdst = -1;
    const timespec times[2] = {{mktime(&when), 0}, {mktime(&when), 0}};
    // Only the target's times are set. The link keeps its own, so a stat of the link itself would
    // give another date.
    ASSERT_EQ(utimensat(AT_FDCWD, (dir.path() + "/target.bin").c_str(), times, 0), 0);

    bool ok = false;
    const DirectorySnapshot snapshot = read(dir.path(), ok);
    ASSERT_TRUE(ok);
    bool seen = false;
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        if (name_of(snapshot[i]) == "LINK    BIN") {
            seen = true;
            // The link's own size would be 10, the length of the text "target.bin".
            EXPECT_EQ(dos::host::get_le32(snapshot.details(i).size), 1000u);
            // Seconds are kept in units of two, so 15 becomes 7: 26624 + 448 + 7 = 27079.
            EXPECT_EQ(dos::host::get_le16(snapshot.details(i).time), 13 << 11 | 14 << 5 | 7);
            // Years count from 1980: 21 * 512 + 9 * 32 + 9 = 11049.
            EXPECT_EQ(dos::host::get_le16(snapshot.details(i).date),
                      (2001 - 1980) << 9 | 9 << 5 | 9);
        }
    }
    // Without this the test would pass if the link were missing, as the checks in the loop would
    // not run.
    EXPECT_TRUE(seen);
}

TEST(HostDirectoryDrive, AnEmptyOrHiddenOnlyDirectoryHasNoEntries) {
    e2e::TempDir dir;
    dir.write_file(".profile");
    fs::create_directory(dir.path() + "/sub");
    bool ok = false;
    EXPECT_EQ(read(dir.path(), ok).size(), 0u);
    // Having no entries is a successful read, not a failure.
    EXPECT_TRUE(ok);
}

} // namespace
