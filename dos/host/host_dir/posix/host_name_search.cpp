#include "dos/host/host_dir/posix/host_name_search.h"

#include "dos/fcb.h"
#include "dos/host/codepage/oem_names.h"
#include "dos/host/host_dir/posix/host_entries.h"
#include "dos/host/short_names/short_names.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <unistd.h>
#include <vector>

namespace dos::host {

namespace {

using Name11 = std::array<uint8_t, 11>;

// The typed name (upper-cased in the code page) as the 11 bytes of a short
// name, when it can be one: 1 to 8 characters, then optionally a "." and 1
// to 3 more, no blank and no other ".".
std::optional<Name11> short_form(const std::string& upper) {
    const std::size_t dot = std::min(upper.find('.'), upper.size());
    const std::size_t extension = dot == upper.size() ? 0 : upper.size() - dot - 1;
    if (dot == 0 || dot > 8 || (dot < upper.size() && extension == 0) || extension > 3 ||
        upper.find(' ') != std::string::npos || upper.find('.', dot + 1) != std::string::npos) {
        return std::nullopt;
    }
    Name11 name;
    name.fill(' ');
    std::memcpy(name.data(), upper.data(), dot);
    std::memcpy(name.data() + 8, upper.data() + dot + (extension > 0 ? 1 : 0), extension);
    return name;
}

NameMatch match_of(EntryKind kind, const char* name) {
    if (kind == EntryKind::directory) {
        return {PathLookup::directory, name};
    }
    return {PathLookup::file, {}};
}

// The state of one search while the directory is read.
struct Search {
    const std::string& component;
    std::optional<Name11> wanted; // the short name looked for, if it can be one
    NameMatch found;              // by a valid 8+3 name, which no other name takes
    NameMatch same_but_case;      // the first host name that is the component in another case
    // The directories that can have the short name looked for: each short
    // name keeps its basis's first character and extension. Their snapshot
    // indexes in order, and their host names one after another, each
    // ended by a NUL.
    std::vector<std::pair<std::size_t, std::size_t>> candidates;
    std::string candidate_names;
};

bool see(void* context, const SeenEntry& e) {
    Search& s = *static_cast<Search*>(context);
    if (s.same_but_case.kind == PathLookup::none && same_ignoring_case(e.name, s.component)) {
        s.same_but_case = match_of(e.kind, e.name);
        if (!s.wanted) {
            return false; // no short name can come before it
        }
    }
    if (!s.wanted || e.start == NameStart::hidden) {
        return true;
    }
    const Name11& wanted = *s.wanted;
    if (valid_name(e.start) && std::memcmp(e.basis, wanted.data(), wanted.size()) == 0) {
        // Valid names take their own names first, the first of a case.
        s.found = match_of(e.kind, e.name);
        return false;
    }
    if (e.kind == EntryKind::directory && e.basis[0] == wanted[0] &&
        std::memcmp(e.basis + 8, wanted.data() + 8, 3) == 0) {
        s.candidates.emplace_back(e.index, s.candidate_names.size());
        s.candidate_names += e.name;
        s.candidate_names += '\0';
    }
    return true;
}

// The entry that has the short name looked for once the generator has
// named them all.
NameMatch by_short_name(Search& s, DirectorySnapshot& snapshot, std::vector<NameStart>& starts) {
    std::vector<uint8_t*> blocks;
    assign_short_names(snapshot_names(snapshot, starts, blocks));
    const Name11& wanted = *s.wanted;
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        if (starts[i] == NameStart::none ||
            std::memcmp(snapshot[i].name, wanted.data(), wanted.size()) != 0) {
            continue;
        }
        if ((snapshot[i].attribute & attr_directory) == 0) {
            return {PathLookup::file, {}};
        }
        const auto at = std::lower_bound(s.candidates.begin(), s.candidates.end(),
                                         std::pair<std::size_t, std::size_t>{i, 0});
        if (at == s.candidates.end() || at->first != i) {
            return {};
        }
        return {PathLookup::directory, s.candidate_names.c_str() + at->second};
    }
    return {};
}

} // namespace

NameMatch search_entries(int dir_fd, const std::string& component, const CodePageTable& page) {
    const std::string typed = oem_upper_text(component, page);
    Search s{component, typed.empty() ? std::nullopt : short_form(typed), {}, {}, {}, {}};
    // A descriptor of its own, read from the top.
    const int fd = openat(dir_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return {};
    }
    DirectorySnapshot snapshot;
    std::vector<NameStart> starts;
    const ReadEnd end = read_host_entries(fd, page, snapshot, starts, {false, see, &s});
    close(fd);
    if (s.found.kind != PathLookup::none) {
        return s.found;
    }
    if (end != ReadEnd::stopped && s.wanted) {
        NameMatch match = by_short_name(s, snapshot, starts);
        if (match.kind != PathLookup::none) {
            return match;
        }
    }
    return s.same_but_case;
}

} // namespace dos::host
