/*
 * Turns a DOS path into an open host directory, one component at a time from a given root
 * descriptor. The directories passed through stay open on a stack whose top is the current place:
 * a step down pushes, a step up closes and pops. A component is tried first as an exact host name;
 * where that opens no directory, the entries are listed and matched by short name, then without
 * regard to case.
 */
#include "dos/host/host_dir/host_path.h"

#include "dos/host/codepage/oem_names.h"
#include "dos/host/host_dir/host_entry_kind.h"
#include "dos/host/short_names/short_names.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace dos::host {

namespace {

constexpr int directory_flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

struct HostEntry {
    std::string name;
    bool directory;
};

// The files and directories of the open directory fd, in directory order,
// as the listing takes them.
std::vector<HostEntry> entries_of(int fd) {
    std::vector<HostEntry> entries;
    // A fresh open has its own read position, so the listing does not move that of fd, and
    // closedir leaves fd open.
    const int own = openat(fd, ".", directory_flags);
    DIR* dir = own < 0 ? nullptr : fdopendir(own);
    if (dir == nullptr) {
        if (own >= 0) {
            // fdopendir takes the descriptor over only when it succeeds, so after a failure it
            // must be closed here.
            close(own);
        }
        return entries;
    }
    while (const dirent* e = readdir(dir)) {
        struct stat info {};
        bool have_info = false;
        const EntryKind kind = kind_of(dirfd(dir), e->d_name, e->d_type, info, have_info);
        if (kind != EntryKind::other) {
            entries.push_back({e->d_name, kind == EntryKind::directory});
        }
    }
    closedir(dir);
    return entries;
}

// The entry of fd that name means where the exact host name is no
// directory: by short name, else by host name in any case.
const HostEntry* match_entry(const std::vector<HostEntry>& entries, const std::string& name,
                             const CodePageTable& page) {
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (const HostEntry& e : entries) {
        names.push_back(e.name);
    }
    const std::string typed = oem_upper_text(name, page);
    const std::vector<std::string> short_names = short_names_of(names, page);
    for (std::size_t i = 0; i < entries.size() && i < short_names.size(); ++i) {
        if (!typed.empty() && short_names[i] == typed) {
            return &entries[i];
        }
    }
    // Reached only when no short name fits, so a short name late in the list wins over a host name
    // early in it.
    for (const HostEntry& e : entries) {
        if (same_ignoring_case(e.name, name)) {
            return &e;
        }
    }
    return nullptr;
}

// Looks name up in the directory on top of the stack and opens it on top.
PathLookup step_down(std::vector<int>& open, const std::string& name, const CodePageTable& page) {
    const int fd = openat(open.back(), name.c_str(), directory_flags);
    if (fd >= 0) {
        open.push_back(fd);
        return PathLookup::directory;
    }
    // Taken before the listing below can change errno; it turns a failed match into file instead
    // of none.
    const bool exists = errno == ENOTDIR;
    const std::vector<HostEntry> entries = entries_of(open.back());
    const HostEntry* match = match_entry(entries, name, page);
    if (match == nullptr) {
        return exists ? PathLookup::file : PathLookup::none;
    }
    if (!match->directory) {
        return PathLookup::file;
    }
    const int matched = openat(open.back(), match->name.c_str(), directory_flags);
    if (matched < 0) {
        return PathLookup::none;
    }
    open.push_back(matched);
    return PathLookup::directory;
}

} // namespace

int open_host_directory(int root_fd, const DosPath& path, const CodePageTable& page,
                        std::string& reason) {
    const int root = openat(root_fd, ".", directory_flags);
    if (root < 0) {
        reason = std::string("the directory cannot be opened: ") + std::strerror(errno);
        return -1;
    }
    std::vector<int> open = {root};
    const PathSteps steps{
        [&open, &page](const std::string& name) { return step_down(open, name, page); },
        [&open] {
            close(open.back());
            open.pop_back();
        },
    };
    const bool found = walk_dos_path(path, steps, reason);
    const int result = found ? open.back() : -1;
    // On success the top stays open and passes to the caller: of three descriptors, 0 and 1 are
    // closed. On failure all three are.
    for (std::size_t i = 0; i + (found ? 1 : 0) < open.size(); ++i) {
        close(open[i]);
    }
    return result;
}

} // namespace dos::host
