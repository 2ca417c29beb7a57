// The records of a host directory, read ahead on a thread of their own in a
// large directory: every record once and in directory order, a stop after
// any read, a failed read's error, and no signal taken by the thread.
#include "dos/host/host_dir/record_reader.h"
#include "tests/support/listing_text.h"
#include "tests/support/run_process.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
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

// The threads of this process other than the calling one.
std::vector<std::string> other_threads() {
    std::vector<std::string> tasks;
    const std::string self = std::to_string(gettid());
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        if (entry.path().filename() != self) {
            tasks.push_back(entry.path().filename());
        }
    }
    return tasks;
}

// The signals a thread of this process blocks, as /proc shows them.
uint64_t blocked_signals(const std::string& task) {
    std::ifstream status("/proc/self/task/" + task + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigBlk:", 0) == 0) {
            return std::stoull(line.substr(7), nullptr, 16);
        }
    }
    ADD_FAILURE() << "no SigBlk line for task " << task;
    return 0;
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
    std::vector<std::string> names;
    std::size_t reads = 0;
    {
        RecordReader reader(fd);
        for (;;) {
            const DirectoryRecords records = reader.next();
            ASSERT_GE(records.got, 0) << std::strerror(records.error);
            if (reads++ == 0) {
                EXPECT_EQ(other_threads().size(), c.read_ahead ? 1u : 0u);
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
    EXPECT_TRUE(other_threads().empty());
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
        EXPECT_TRUE(other_threads().empty()) << "stopped after " << stop_after;
        EXPECT_EQ(close(fd), 0);
        ASSERT_LE(names.size(), all.size());
        EXPECT_EQ(names, std::vector<std::string>(all.begin(), all.begin() + names.size()));
        EXPECT_FALSE(names.empty());
    }
}

TEST(RecordReader, TheThreadTakesNoSignal) {
    e2e::TempDir dir;
    fill(dir, 4000, 70);
    const int fd = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    {
        RecordReader reader(fd);
        ASSERT_GT(reader.next().got, 0);
        const std::vector<std::string> threads = other_threads();
        ASSERT_EQ(threads.size(), 1u);
        const uint64_t blocked = blocked_signals(threads[0]);
        for (const int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGTSTP, SIGCONT,
                                 SIGWINCH, SIGALRM, SIGCHLD, SIGUSR1}) {
            EXPECT_NE(blocked & (uint64_t{1} << (signal - 1)), 0u) << strsignal(signal);
        }
        // The caller's own mask is as it was.
        sigset_t mine;
        ASSERT_EQ(pthread_sigmask(SIG_SETMASK, nullptr, &mine), 0);
        EXPECT_EQ(sigismember(&mine, SIGINT), 0);
    }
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
