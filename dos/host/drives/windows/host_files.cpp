/*
 * Opens drive folders and disk images through the Win32 API, reads images at given offsets and
 * finds the files that lie next to them. A path is opened as a HANDLE, sorted by what it turns out
 * to be, and then wrapped in a C run-time descriptor, which the read, size and close functions
 * take. Failures come back as values: a reason text from the opening functions, -1 with errno from
 * a read, no names from a folder that cannot be listed.
 */
#include "dos/host/drives/host_files.h"

#include "dos/host/drives/dos_path.h"
#include "dos/host/process/windows/system_error.h"
#include "dos/host/process/windows/wide_text.h"

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace dos::host {

namespace {

HANDLE handle_of(int fd) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// A file reader that closes its file.
class OwnedFileReader : public FileImageReader {
  public:
    explicit OwnedFileReader(int fd) : FileImageReader(fd), fd_(fd) {}
    // A copy would close the same descriptor a second time, by when its number may belong to
    // another file.
    OwnedFileReader(const OwnedFileReader&) = delete;
    OwnedFileReader& operator=(const OwnedFileReader&) = delete;
    ~OwnedFileReader() override { _close(fd_); }

  private:
    int fd_;
};

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

// "C:\...", "\\server\...", "\..." and "/...".
bool is_absolute(std::string_view path) {
    return (!path.empty() && is_separator(path.front())) ||
           (path.size() >= 3 && path[1] == ':' && is_separator(path[2]));
}

// The folder part of path with its separator ("" for a bare name).
std::string_view folder_of(std::string_view path) {
    const std::size_t slash = path.find_last_of("\\/");
    if (slash == std::string_view::npos) {
        // "C:a.img" has no separator but keeps "C:", without which a neighbour would be looked for
        // on the current drive.
        return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : std::string_view{};
    }
    return path.substr(0, slash + 1);
}

// The file at path opened for reading, shared with any writer; the
// directory itself when it is one.
HANDLE open_for_reading(const std::string& path) {
    // Backup semantics let CreateFileW open a directory, which it otherwise refuses; without the
    // flag a folder would end as a failed open and never reach is_directory.
    return CreateFileW(wide_text(path).c_str(), GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// A C run-time descriptor that owns handle.
int descriptor_of(HANDLE handle) {
    // On success _close on the result also closes handle; on failure handle is closed here, so
    // callers have nothing to release in either case.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
    }
    return fd;
}

bool is_directory(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    return GetFileInformationByHandle(handle, &info) != 0 &&
           (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool is_regular(HANDLE handle) {
    // Directories count as FILE_TYPE_DISK as well, hence the second test; pipes and consoles fail
    // the first.
    return GetFileType(handle) == FILE_TYPE_DISK && !is_directory(handle);
}

// Calls take(name, attributes) for each entry of folder (its path with a
// separator, or "") until it returns true.
template <class Take> void each_entry(const std::string& folder, Take take) {
    WIN32_FIND_DATAW found{};
    const std::wstring pattern = wide_text(folder) + L"*";
    HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        if (take(utf8_text(found.cFileName), found.dwFileAttributes)) {
            break;
        }
    } while (FindNextFileW(search, &found) != 0);
    FindClose(search);
}

// Why path cannot be opened, in the words the Linux build uses: a path
// that goes on through a file is "Not a directory" there, where Windows
// finds no path.
std::string open_failure(const std::string& path, DWORD error) {
    // error comes in as a value because GetFileAttributesW below can replace the thread's last
    // error.
    if (error == ERROR_PATH_NOT_FOUND) {
        // Climbs to the nearest ancestor that exists: for "C:\a.img\x\y" it tries "C:\a.img\x",
        // which has no attributes, then "C:\a.img", a file, and answers ENOTDIR. If that ancestor
        // is a folder, the Windows error stands.
        for (std::string_view folder = path; !folder.empty();) {
            const std::size_t slash = folder.find_last_of("\\/");
            if (slash == std::string_view::npos) {
                break;
            }
            folder = folder.substr(0, slash);
            const DWORD attributes = GetFileAttributesW(wide_text(folder).c_str());
            if (attributes != INVALID_FILE_ATTRIBUTES) {
                if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                    return errno_words(ENOTDIR);
                }
                break;
            }
        }
    }
    return words_of(error);
}

} // namespace

std::ptrdiff_t read_file_at(int fd, void* out, std::size_t length, uint64_t offset) {
    // The offset travels with the call, so no seek is needed first: 5 GiB (140000000h) becomes
    // Offset 40000000h and OffsetHigh 1.
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    // ReadFile counts in 32 bits, so one call asks for at most 1 GiB; a caller wanting more gets a
    // short count and has to go on from there.
    const auto asked = static_cast<DWORD>(length > 0x40000000 ? 0x40000000 : length);
    if (ReadFile(handle_of(fd), out, asked, &got, &at) == 0) {
        const DWORD error = GetLastError();
        // With an OVERLAPPED, a read that starts at the end of the file fails with this error; it
        // becomes a count of 0, not a failure.
        if (error == ERROR_HANDLE_EOF) {
            return 0;
        }
        errno = errno_of(error);
        return -1;
    }
    return static_cast<std::ptrdiff_t>(got);
}

uint64_t file_size(int fd) {
    LARGE_INTEGER size{};
    // 0 stands both for an empty file and for a size that cannot be had.
    return GetFileSizeEx(handle_of(fd), &size) != 0 && size.QuadPart > 0
               ? static_cast<uint64_t>(size.QuadPart)
               : 0;
}

void close_file(int fd) {
    _close(fd);
}

DrivePathOpen open_drive_path(const char* path) {
    DrivePathOpen opened;
    const HANDLE handle = open_for_reading(path);
    if (handle == INVALID_HANDLE_VALUE) {
        opened.reason = open_failure(path, GetLastError());
        return opened;
    }
    if (is_directory(handle)) {
        // The root is looked up by its path again at every listing.
        CloseHandle(handle);
        opened.kind = DrivePathOpen::Kind::directory;
        return opened;
    }
    // A pipe or device still gets a descriptor here, where open_image_file refuses it; kind tells
    // the caller which it is.
    opened.kind = is_regular(handle) ? DrivePathOpen::Kind::regular : DrivePathOpen::Kind::other;
    opened.fd = descriptor_of(handle);
    if (opened.fd < 0) {
        opened.kind = DrivePathOpen::Kind::cannot_open;
        opened.reason = errno_words(EMFILE);
    }
    return opened;
}

ImageFileOpen open_image_file(const std::string& path) {
    ImageFileOpen opened;
    const HANDLE handle = open_for_reading(path);
    if (handle == INVALID_HANDLE_VALUE) {
        opened.refusal = ImageFileOpen::Refusal::cannot_open;
        opened.reason = open_failure(path, GetLastError());
        return opened;
    }
    if (!is_regular(handle)) {
        CloseHandle(handle);
        opened.refusal = ImageFileOpen::Refusal::not_regular;
        opened.reason = "not a regular file";
        return opened;
    }
    const int fd = descriptor_of(handle);
    if (fd < 0) {
        opened.refusal = ImageFileOpen::Refusal::cannot_open;
        opened.reason = errno_words(EMFILE);
        return opened;
    }
    opened.file = std::make_unique<OwnedFileReader>(fd);
    return opened;
}

std::string file_beside(std::string_view path, std::string_view name) {
    const std::string wanted =
        is_absolute(name) ? std::string(name) : std::string(folder_of(path)) + std::string(name);
    // The folder's own names, as on a host whose names keep their case: the
    // exact one first, else the first in another case.
    const std::string folder(folder_of(wanted));
    // The folder is taken from wanted, since name may bring its own: beside "C:\d\a.cue",
    // "t\b.bin" gives the folder "C:\d\t\" and the base "b.bin".
    const std::string_view base = std::string_view(wanted).substr(folder.size());
    std::string exact;
    std::string other_case;
    each_entry(folder, [&](const std::string& entry, DWORD /*attributes*/) {
        if (entry == base) {
            exact = folder + entry;
            return true;
        }
        if (other_case.empty() && same_ignoring_case(entry, base)) {
            other_case = folder + entry;
        }
        // Goes on after a match in another case, because the exact name may still follow.
        return false;
    });
    return exact.empty() ? other_case : exact;
}

std::vector<std::string> files_beside(std::string_view path) {
    const std::string folder(folder_of(path));
    std::vector<std::string> files;
    each_entry(folder, [&](const std::string& entry, DWORD attributes) {
        // The directory test also drops "." and ".."; the file that path itself names is listed
        // with its neighbours.
        if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0) {
            files.push_back(folder + entry);
        }
        return false;
    });
    return files;
}

} // namespace dos::host
