/*
 * Opens, sizes, reads and finds host files through POSIX calls. Descriptors pass from the open
 * functions either to the caller (open_drive_path) or into an OwnedFileReader (open_image_file),
 * and the refusal paths close them on the spot. The two lookups beside a file share folder_of,
 * which keeps the slash so that a name can be appended directly, and each_entry, which walks the
 * folder.
 */
#include "dos/host/drives/host_files.h"

#include "dos/host/drives/dos_path.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dos::host {

namespace {

// A file reader that closes its file.
class OwnedFileReader : public FileImageReader {
  public:
    // The base keeps its own descriptor private and leaves it open, hence this second copy for the
    // destructor.
    explicit OwnedFileReader(int fd) : FileImageReader(fd), fd_(fd) {}
    // A copy would close the same descriptor twice.
    OwnedFileReader(const OwnedFileReader&) = delete;
    OwnedFileReader& operator=(const OwnedFileReader&) = delete;
    ~OwnedFileReader() override { close(fd_); }

  private:
    int fd_;
};

bool is_absolute(std::string_view path) {
    return !path.empty() && path.front() == '/';
}

// The folder part of path with its slash ("" for a bare name).
std::string_view folder_of(std::string_view path) {
    // "/a/b.cue" gives "/a/" and "/b.cue" gives "/".
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash + 1);
}

// Calls take(name) for each entry of folder (its path with a slash, or "")
// until it returns true.
template <class Take> void each_entry(const std::string& folder, Take take) {
    // opendir fails on an empty path, so a bare name's folder is spelled "."; an unreadable folder
    // simply has no entries.
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) {
        return;
    }
    while (const dirent* entry = readdir(dir)) {
        if (take(entry->d_name)) {
            break;
        }
    }
    closedir(dir);
}

} // namespace

std::ptrdiff_t read_file_at(int fd, void* out, std::size_t length, uint64_t offset) {
    return ::pread(fd, out, length, static_cast<off_t>(offset));
}

uint64_t file_size(int fd) {
    struct stat info {};
    // With a size of 0, a FileImageReader refuses any read of one byte or more.
    return fstat(fd, &info) == 0 && info.st_size > 0 ? static_cast<uint64_t>(info.st_size) : 0;
}

void close_file(int fd) {
    close(fd);
}

DrivePathOpen open_drive_path(const char* path) {
    DrivePathOpen opened;
    // O_NONBLOCK: a fifo named here must not hang the program.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        opened.reason = std::strerror(errno);
        return opened;
    }
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        // The root is looked up by its path again at every listing.
        close(fd);
        opened.kind = DrivePathOpen::Kind::directory;
        return opened;
    }
    opened.kind = S_ISREG(info.st_mode) ? DrivePathOpen::Kind::regular : DrivePathOpen::Kind::other;
    opened.fd = fd;
    return opened;
}

ImageFileOpen open_image_file(const std::string& path) {
    ImageFileOpen opened;
    // O_NONBLOCK: a fifo named here must not hang the program.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        opened.refusal = ImageFileOpen::Refusal::cannot_open;
        opened.reason = std::strerror(errno);
        return opened;
    }
    struct stat info {};
    // Checked on the open descriptor, not the path, so the file tested is the one that will be
    // read.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        opened.refusal = ImageFileOpen::Refusal::not_regular;
        opened.reason = "not a regular file";
        return opened;
    }
    // From here the reader owns fd and closes it when destroyed.
    opened.file = std::make_unique<OwnedFileReader>(fd);
    return opened;
}

std::string file_beside(std::string_view path, std::string_view name) {
    std::string wanted =
        is_absolute(name) ? std::string(name) : std::string(folder_of(path)) + std::string(name);
    // An exact name wins over one that differs in case; anything stat can reach counts here,
    // whether or not it is a regular file.
    struct stat info {};
    if (stat(wanted.c_str(), &info) == 0) {
        return wanted;
    }
    // Taken from wanted, since name may bring folders of its own: "/a/x.cue" with "sub/D.BIN"
    // searches "/a/sub/" for "D.BIN". Only that last component is matched ignoring case.
    const std::string folder(folder_of(wanted));
    const std::string_view base = std::string_view(wanted).substr(folder.size());
    std::string found;
    each_entry(folder, [&](const char* entry) {
        if (!same_ignoring_case(entry, base)) {
            return false;
        }
        found = folder + entry;
        return true;
    });
    return found;
}

std::vector<std::string> files_beside(std::string_view path) {
    const std::string folder(folder_of(path));
    std::vector<std::string> files;
    each_entry(folder, [&](const char* entry) {
        const std::string candidate = folder + entry;
        struct stat info {};
        // stat follows symbolic links, so a link to a regular file is listed; an entry that cannot
        // be examined is passed over.
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            files.push_back(candidate);
        }
        // False keeps each_entry going to the folder's end.
        return false;
    });
    return files;
}

} // namespace dos::host
