// The records of a host directory, read ahead on a thread of their own in a
// large directory: every record once and in directory order, a stop after
// any read, a failed read's error, and no signal taken by the thread.
#include "dos/host/host_dir/posix/record_reader.h"
#include "tests/support/listing_text.h"
#include "tests/support/run_process.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using dos::host::DirectoryRecords;
using dos::host::RecordReader;

// The names in one read's records.
std::vector<std::string> names_in(const DirectoryRecords& records) {
    std::vector<std::string> names;
    for (std::size_t at = 0; at < static_cast<std::size_t>(records.got);) {
        const auto* entry = reinterpret_cast<const dirent64*>(records.data + at);
        names.emplace_back(entry->d_name);
        at += entry->d_reclen;
    }
    return names;
}

// A directory of count empty files whose names are name_length bytes long.
void fill(const e2e::TempDir& dir, std::size_t count, std::size_t name_length) {
    for (std::size_t i = 0; i < count; ++i) {
        std::string name = std::to_string(i);
        name.insert(0, name_length - name.size(), 'n');
        std::ofstream(dir.path() + "/" + name).put('x');
    }
}

// Where a descriptor of dir stands after one plain read from the top.
off_t after_first_read(const std::string& dir) {
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::vector<char> records(64 * 1024);
    const ssize_t got = getdents64(fd, records.data(), records.size());
    const off_t at = got < 0 ? -1 : lseek(fd, 0, SEEK_CUR);
    close(fd);
    return at;
}

// True under an emulator that keeps a directory's read position and
// delivers signals itself (cmake/cross_emulator.cmake).
bool emulated() {
    return std::getenv("DOSCONSOLE_EMULATED") != nullptr;
}

// True when fd's reads go past where one read stops within a second: the
// records are read ahead.
bool read_ahead(int fd, off_t first_read_end) {
    for (int k = 0; k < 100; ++k) {
        if (lseek(fd, 0, SEEK_CUR) != first_read_end) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// True when no read moves fd within a tenth of a second.
bool left_alone(int fd) {
    const off_t at = lseek(fd, 0, SEEK_CUR);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return lseek(fd, 0, SEEK_CUR) == at;
}

// The thread that took SIGUSR1.
std::atomic<pid_t> signalled_thread{0};
void note_signalled_thread(int) {
    signalled_thread = gettid();
}

struct ReadCase {
    std::size_t files;
    std::size_t name_length;
    bool read_ahead; // the first read is full
};

class RecordReaderOrder : public ::testing::TestWithParam<ReadCase> {};

TEST_P(RecordReaderOrder, GivesEveryRecordOnceInDirectoryOrder) {
    const ReadCase c = GetParam();
    e2e::TempDir dir;
    fill(dir, c.files, c.name_length);
    const int fd = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const off_t first_read_end = after_first_read(dir.path());
    std::vector<std::string> names;
    std::size_t reads = 0;
    {
        RecordReader reader(fd);
        for (;;) {
            const DirectoryRecords records = reader.next();
            ASSERT_GE(records.got, 0) << std::strerror(records.error);
            if (reads++ == 0 && !emulated()) {
                // The next reads are made while the first is looked at.
                EXPECT_EQ(read_ahead(fd, first_read_end), c.read_ahead);
            }
            if (records.got == 0) {
                break;
            }
            const std::vector<std::string> more = names_in(records);
            names.insert(names.end(), more.begin(), more.end());
        }
    }
    close(fd);
    EXPECT_EQ(names, e2e::host_order(dir.path()));
    EXPECT_EQ(reads > 3, c.read_ahead) << reads << " reads";
}

INSTANTIATE_TEST_SUITE_P(Directories, RecordReaderOrder,
                         ::testing::Values(ReadCase{0, 8, false}, ReadCase{40, 8, false},
                                           // About 100 bytes a record: a few hundred
                                           // kilobytes, several reads.
                                           ReadCase{4000, 70, true}));

TEST(RecordReader, StopsAfterAnyReadAndLeavesTheDescriptor) {
    e2e::TempDir dir;
    fill(dir, 4000, 70);
    const std::vector<std::string> all = e2e::host_order(dir.path());
    for (const std::size_t stop_after : {1u, 2u, 4u}) {
        const int fd = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        std::vector<std::string> names;
        {
            RecordReader reader(fd);
            for (std::size_t k = 0; k < stop_after; ++k) {
                const std::vector<std::string> more = names_in(reader.next());
                names.insert(names.end(), more.begin(), more.end());
            }
        }
        // The thread is gone, and in no read: the descriptor is the
        // caller's to close.
        if (!emulated()) {
            EXPECT_TRUE(left_alone(fd)) << "stopped after " << stop_after;
        }
        EXPECT_EQ(close(fd), 0);
        ASSERT_LE(names.size(), all.size());
        EXPECT_EQ(names, std::vector<std::string>(all.begin(), all.begin() + names.size()));
        EXPECT_FALSE(names.empty());
    }
}

TEST(RecordReader, TheThreadTakesNoSignal) {
    // A signal sent to the process while the caller blocks it stays
    // pending: the thread reading ahead does not take it either.
    if (emulated()) {
        GTEST_SKIP() << "signals to one thread of several are the emulator's to deliver";
    }
    e2e::TempDir dir;
    fill(dir, 4000, 70);
    const int fd = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    struct sigaction noting {};
    noting.sa_handler = note_signalled_thread;
    struct sigaction was {};
    ASSERT_EQ(sigaction(SIGUSR1, &noting, &was), 0);
    sigset_t usr1;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    signalled_thread = 0;
    const off_t first_read_end = after_first_read(dir.path());
    {
        RecordReader reader(fd);
        // The first read starts the thread, which reads two more and waits.
        ASSERT_GT(reader.next().got, 0);
        ASSERT_TRUE(read_ahead(fd, first_read_end));
        // The caller's own mask is as it was.
        sigset_t mine;
        ASSERT_EQ(pthread_sigmask(SIG_SETMASK, nullptr, &mine), 0);
        EXPECT_EQ(sigismember(&mine, SIGUSR1), 0);
        ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &usr1, nullptr), 0);
        ASSERT_EQ(kill(getpid(), SIGUSR1), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(signalled_thread.load(), 0) << "taken by the thread reading ahead";
        sigset_t pending;
        ASSERT_EQ(sigpending(&pending), 0);
        EXPECT_EQ(sigismember(&pending, SIGUSR1), 1);
        ASSERT_EQ(pthread_sigmask(SIG_UNBLOCK, &usr1, nullptr), 0);
        EXPECT_EQ(signalled_thread.load(), gettid());
    }
    ASSERT_EQ(sigaction(SIGUSR1, &was, nullptr), 0);
    close(fd);
}

TEST(RecordReader, AFailedReadGivesItsError) {
    e2e::TempDir dir;
    dir.write_file("file", "x");
    const int fd = open((dir.path() + "/file").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    {
        RecordReader reader(fd);
        const DirectoryRecords records = reader.next();
        EXPECT_EQ(records.got, -1);
        EXPECT_EQ(records.error, ENOTDIR);
    }
    close(fd);
}

} // namespace
