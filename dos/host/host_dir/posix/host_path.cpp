#include "dos/host/host_dir/posix/host_path.h"

#include "dos/host/host_dir/posix/host_name_search.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace dos::host {

namespace {

constexpr int directory_flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

bool same_file(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the open directory fd is the root or below it: its parents are
// followed up until the root is met or the top of the file system is. Each
// step opens the parent from the one below, so that nothing a path names
// can be changed under the walk; O_PATH asks only for search permission.
bool within(int fd, const struct stat& root) {
    // Deeper than any path the kernel takes.
    constexpr int deepest = 4096;
    struct stat at {};
    if (fstat(fd, &at) != 0) {
        return false;
    }
    int here = fd;
    bool inside = same_file(at, root);
    for (int depth = 0; depth < deepest && !inside; ++depth) {
        const int up = openat(here, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
        struct stat above {};
        const bool climbed = up >= 0 && fstat(up, &above) == 0;
        if (here != fd) {
            close(here);
        }
        here = up;
        if (!climbed || same_file(above, at)) {
            break; // the top, whose parent is itself
        }
        inside = same_file(above, root);
        at = above;
    }
    if (here >= 0 && here != fd) {
        close(here);
    }
    return inside;
}

// Opens the entry name of the directory parent as a directory on top of
// the stack. A symbolic link is followed only where it leads to the root
// or below it.
PathLookup open_child(std::vector<int>& open, const std::string& name, const struct stat& root) {
    int fd = openat(open.back(), name.c_str(), directory_flags | O_NOFOLLOW);
    if (fd < 0 && errno != ENOTDIR) {
        return PathLookup::none;
    }
    if (fd < 0) {
        // No directory itself: a file, or a symbolic link, which is
        // followed and then judged by where it has led.
        fd = openat(open.back(), name.c_str(), directory_flags);
        if (fd < 0) {
            return errno == ENOTDIR ? PathLookup::file : PathLookup::none;
        }
        if (!within(fd, root)) {
            close(fd);
            return PathLookup::outside;
        }
    }
    open.push_back(fd);
    return PathLookup::directory;
}

// Looks name up in the directory on top of the stack and opens it on top.
PathLookup step_down(std::vector<int>& open, const std::string& name, const CodePageTable& page,
                     const struct stat& root) {
    const PathLookup exact = open_child(open, name, root);
    if (exact == PathLookup::directory || exact == PathLookup::outside) {
        return exact;
    }
    const NameMatch match = search_entries(open.back(), name, page);
    if (match.kind == PathLookup::none) {
        return exact;
    }
    if (match.kind == PathLookup::file) {
        return PathLookup::file;
    }
    return open_child(open, match.host_name, root);
}

} // namespace

int open_host_directory(int root_fd, const DosPath& path, const CodePageTable& page,
                        std::string& reason) {
    struct stat root_info {};
    const int root = openat(root_fd, ".", directory_flags);
    if (root < 0 || fstat(root, &root_info) != 0) {
        reason = std::string("the directory cannot be opened: ") + std::strerror(errno);
        if (root >= 0) {
            close(root);
        }
        return -1;
    }
    std::vector<int> open = {root};
    const PathSteps steps{
        [&open, &page, &root_info](const std::string& name) {
            return step_down(open, name, page, root_info);
        },
        [&open] {
            close(open.back());
            open.pop_back();
        },
    };
    const bool found = walk_dos_path(path, steps, reason);
    const int result = found ? open.back() : -1;
    for (std::size_t i = 0; i + (found ? 1 : 0) < open.size(); ++i) {
        close(open[i]);
    }
    return result;
}

} // namespace dos::host
