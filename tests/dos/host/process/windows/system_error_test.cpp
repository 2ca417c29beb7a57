/*
 * Checks how Windows error codes are turned into the wording and the errno values of the Linux
 * build. One test compares the message text for a table of codes, the other the errno values that
 * code handling interrupted waits and broken pipes would look for.
 */
#include "dos/host/process/windows/system_error.h"

#include <gtest/gtest.h>

#include <string>
#include <windows.h>

namespace {

// The Linux build's words (glibc's) for the cases a drive setting, an image
// or a write meets; the Windows build must print the same.
TEST(SystemError, WindowsCodesHaveTheLinuxBuildsWords) {
    // Several codes share one wording: a missing file, a missing path, an invalid name and an
    // unknown network path all read as ENOENT does on Linux.
    const struct {
        DWORD code;
        const char* words;
    } cases[] = {
        {ERROR_FILE_NOT_FOUND, "No such file or directory"},
        {ERROR_PATH_NOT_FOUND, "No such file or directory"},
        {ERROR_INVALID_NAME, "No such file or directory"},
        {ERROR_BAD_NETPATH, "No such file or directory"},
        {ERROR_ACCESS_DENIED, "Permission denied"},
        {ERROR_SHARING_VIOLATION, "Permission denied"},
        {ERROR_DIRECTORY, "Not a directory"},
        {ERROR_BROKEN_PIPE, "Broken pipe"},
        {ERROR_NO_DATA, "Broken pipe"},
        {ERROR_PIPE_NOT_CONNECTED, "Broken pipe"},
        {ERROR_NOT_ENOUGH_MEMORY, "Cannot allocate memory"},
        {ERROR_DISK_FULL, "No space left on device"},
        {ERROR_HANDLE_DISK_FULL, "No space left on device"},
        {ERROR_INVALID_HANDLE, "Bad file descriptor"},
        {ERROR_TOO_MANY_OPEN_FILES, "Too many open files"},
        {ERROR_CRC, "Input/output error"},
        {ERROR_GEN_FAILURE, "Input/output error"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dos::host::words_of(c.code), c.words) << c.code;
    }
}

TEST(SystemError, ACancelledWaitIsAnInterruption) {
    // Windows reports cancelled I/O with this code.
    EXPECT_EQ(dos::host::errno_of(ERROR_OPERATION_ABORTED), EINTR);
    EXPECT_EQ(dos::host::errno_of(ERROR_BROKEN_PIPE), EPIPE);
    EXPECT_EQ(dos::host::errno_of(ERROR_NO_DATA), EPIPE);
}

} // namespace
