/*
 * Exercises the host file calls on real files in a temporary directory under Windows. A path goes
 * through open_drive_path, which sorts it into a kind and, for an image, gives a descriptor for
 * file_size, read_file_at and finally close_file. The lookups beside a cue sheet need no open
 * file: they take the sheet's path and return paths. Expected reasons are the Linux error texts,
 * and paths are tried with both separators.
 */
#include "dos/host/drives/host_files.h"

#include "tests/support/run_process.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <windows.h>

namespace {

using dos::host::DrivePathOpen;

// A file of size bytes, sparse where Windows can, with mark written at
// each of the offsets.
void make_file(const std::string& path, int64_t size, const std::vector<int64_t>& offsets,
               const std::string& mark) {
    // The share mode of 0 keeps others from opening the file until this handle is closed, so
    // CloseHandle must come before the test opens the path.
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    // A failed ASSERT returns from make_file alone, which must therefore be void; the calling test
    // goes on.
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    LARGE_INTEGER end{};
    end.QuadPart = size;
    // SetEndOfFile cuts or extends the file at the current pointer, so the pointer has to move
    // first.
    ASSERT_NE(SetFilePointerEx(file, end, nullptr, FILE_BEGIN), 0);
    ASSERT_NE(SetEndOfFile(file), 0);
    for (const int64_t at : offsets) {
        // The OVERLAPPED carries the 64-bit offset of the write in two halves: 1 << 32 becomes
        // Offset 0 and OffsetHigh 1. The handle is a synchronous one, so WriteFile returns with
        // the write done.
        OVERLAPPED where{};
        where.Offset = static_cast<DWORD>(at);
        where.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(at) >> 32);
        DWORD written = 0;
        ASSERT_NE(WriteFile(file, mark.data(), static_cast<DWORD>(mark.size()), &written, &where),
                  0);
    }
    CloseHandle(file);
}

TEST(HostFilesWindows, AnImageIsReadAtEachOffsetPastFourGibibytesToo) {
    const e2e::TempDir dir;
    const std::string path = dir.path() + "\\disk.img";
    constexpr int64_t size = (int64_t{5} << 30) + 512;
    // The mark at 4095 straddles the 4096-byte boundary, and the one at size - 5 ends with the
    // file's last byte. Cut to 32 bits, that last offset would land at 1 GiB + 507, where no mark
    // was written.
    const std::vector<int64_t> offsets = {0, 4095, int64_t{1} << 32, size - 5};
    make_file(path, size, offsets, "MARK!");
    const DrivePathOpen opened = dos::host::open_drive_path(path.c_str());
    ASSERT_EQ(opened.kind, DrivePathOpen::Kind::regular) << opened.reason;
    EXPECT_EQ(dos::host::file_size(opened.fd), static_cast<uint64_t>(size));
    for (const int64_t at : offsets) {
        char got[5] = {};
        EXPECT_EQ(dos::host::read_file_at(opened.fd, got, sizeof got, static_cast<uint64_t>(at)),
                  5);
        EXPECT_EQ(std::string(got, 5), "MARK!") << at;
    }
    // Past the end: nothing, and no error.
    char past[4];
    EXPECT_EQ(dos::host::read_file_at(opened.fd, past, sizeof past, static_cast<uint64_t>(size)),
              0);
    dos::host::close_file(opened.fd);
}

TEST(HostFilesWindows, ADrivesPathIsADirectoryAFileAnotherKindOrRefusedInTheLinuxWords) {
    const e2e::TempDir dir;
    dir.write_file("file.img", "data");
    const struct {
        std::string path;
        DrivePathOpen::Kind kind;
        std::string reason;
    } cases[] = {
        {dir.path(), DrivePathOpen::Kind::directory, ""},
        {dir.path() + "/", DrivePathOpen::Kind::directory, ""},
        {dir.path() + "\\file.img", DrivePathOpen::Kind::regular, ""},
        {dir.path() + "/file.img", DrivePathOpen::Kind::regular, ""},
        {"NUL", DrivePathOpen::Kind::other, ""},
        {dir.path() + "\\missing.img", DrivePathOpen::Kind::cannot_open,
         "No such file or directory"},
        {dir.path() + "\\missing\\disk.img", DrivePathOpen::Kind::cannot_open,
         "No such file or directory"},
        {dir.path() + "\\file.img\\disk.img", DrivePathOpen::Kind::cannot_open, "Not a directory"},
    };
    // A file used as a folder must give other words than a missing folder: file.img\disk.img is
    // "Not a directory", missing\disk.img "No such file or directory".
    for (const auto& c : cases) {
        const DrivePathOpen opened = dos::host::open_drive_path(c.path.c_str());
        EXPECT_EQ(opened.kind, c.kind) << c.path;
        EXPECT_EQ(opened.reason, c.reason) << c.path;
        // Closing depends on the descriptor and not on the kind, so whatever was opened is
        // released and a negative one is skipped.
        if (opened.fd >= 0) {
            dos::host::close_file(opened.fd);
        }
    }
}

TEST(HostFilesWindows, AFileBesideIsTheExactNameElseTheFirstInAnotherCase) {
    const e2e::TempDir dir;
    dir.write_file("cd/Game.BIN");
    dir.write_file("cd/game.cue");
    dir.write_file("cd/tracks/Data.bin");
    const std::string sheet = dir.path() + "\\cd\\game.cue";
    const std::string cd = dir.path() + "\\cd\\";
    EXPECT_EQ(dos::host::file_beside(sheet, "Game.BIN"), cd + "Game.BIN");
    EXPECT_EQ(dos::host::file_beside(sheet, "GAME.bin"), cd + "Game.BIN");
    // The result keeps the separator of the name asked for; here only the file's own name takes
    // the spelling on disk.
    EXPECT_EQ(dos::host::file_beside(sheet, "tracks/DATA.BIN"), cd + "tracks/Data.bin");
    EXPECT_EQ(dos::host::file_beside(sheet, "tracks\\data.BIN"), cd + "tracks\\Data.bin");
    // A full path is not joined to the sheet's folder, yet its last part is still matched without
    // regard to case.
    EXPECT_EQ(dos::host::file_beside(sheet, dir.path() + "\\cd\\GAME.BIN"), cd + "Game.BIN");
    EXPECT_EQ(dos::host::file_beside(sheet, "none.bin"), "");
    const std::vector<std::string> beside = dos::host::files_beside(sheet);
    EXPECT_EQ(beside.size(), 2u); // the two files, not the folder
}

} // namespace
