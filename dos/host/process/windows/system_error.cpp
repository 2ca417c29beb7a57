/*
 * Turns Windows error codes into errno values by a linear search of a fixed table, and errno
 * values into message text. Codes that share an errno value also share their words:
 * ERROR_PATH_NOT_FOUND and ERROR_INVALID_NAME both end as ENOENT.
 */
#include "dos/host/process/windows/system_error.h"

#include <cerrno>
#include <cstring>
#include <windows.h>

namespace dos::host {

namespace {

struct ErrorWord {
    DWORD windows_error;
    int error;
};

// The cases the host meets, as the Linux build meets them.
constexpr ErrorWord errno_values[] = {
    {ERROR_FILE_NOT_FOUND, ENOENT},
    {ERROR_PATH_NOT_FOUND, ENOENT},
    {ERROR_INVALID_NAME, ENOENT},
    {ERROR_BAD_NETPATH, ENOENT},
    {ERROR_BAD_NET_NAME, ENOENT},
    {ERROR_INVALID_DRIVE, ENOENT},
    {ERROR_BAD_PATHNAME, ENOENT},
    {ERROR_FILENAME_EXCED_RANGE, ENOENT},
    {ERROR_ACCESS_DENIED, EACCES},
    {ERROR_SHARING_VIOLATION, EACCES},
    {ERROR_LOCK_VIOLATION, EACCES},
    {ERROR_DIRECTORY, ENOTDIR},
    // A wait that the control handler cut short.
    {ERROR_OPERATION_ABORTED, EINTR},
    {ERROR_BROKEN_PIPE, EPIPE},
    {ERROR_NO_DATA, EPIPE},
    {ERROR_PIPE_NOT_CONNECTED, EPIPE},
    {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},
    {ERROR_OUTOFMEMORY, ENOMEM},
    {ERROR_DISK_FULL, ENOSPC},
    {ERROR_HANDLE_DISK_FULL, ENOSPC},
    {ERROR_INVALID_HANDLE, EBADF},
    {ERROR_TOO_MANY_OPEN_FILES, EMFILE},
};

} // namespace

int errno_of(unsigned long windows_error) {
    for (const ErrorWord& value : errno_values) {
        if (value.windows_error == windows_error) {
            return value.error;
        }
    }
    // A code without a row in the table, 0 included, becomes EIO, so the result is never 0.
    return EIO;
}

std::string errno_words(int error) {
    // The C run-time's words differ from glibc's for a few values.
    switch (error) {
    case EIO:
        return "Input/output error";
    case ENOMEM:
        return "Cannot allocate memory";
    case EBADF:
        return "Bad file descriptor";
    case EMFILE:
        return "Too many open files";
    default:
        // The text is copied into the returned string here, so a later strerror call cannot change
        // it.
        return std::strerror(error);
    }
}

// ERROR_NOT_ENOUGH_MEMORY becomes ENOMEM and then "Cannot allocate memory" from the switch;
// ERROR_DISK_FULL becomes ENOSPC, whose words come from strerror.
std::string words_of(unsigned long windows_error) {
    return errno_words(errno_of(windows_error));
}

} // namespace dos::host
