/*
 * Directories are not stored: each request scans the whole member list for the paths below one
 * place and builds that level anew. Entries, name starts and snapshot entries run in parallel, so
 * index i means the same entry in each until a snapshot is filtered. Looking up a component
 * generates the short names of the whole level, because the name typed may be one of them.
 */
#include "dos/host/members/member_tree.h"

#include "dos/fcb.h"
#include "dos/host/codepage/oem_names.h"
#include "dos/host/drives/byte_order.h"
#include "dos/host/short_names/dotted_name.h"
#include "dos/host/short_names/short_names.h"

#include <cstddef>
#include <unordered_set>

namespace dos::host {

namespace {

// rest past the components of at, when path lies under at.
bool under(std::string_view path, const MemberDirectory& at, std::string_view& rest) {
    rest = path;
    for (const std::string_view component : at) {
        // A path shorter than at runs out into an empty component, which matches none of at's, so
        // a parent is not under its own child.
        if (next_component(rest) != component) {
            return false;
        }
    }
    return true;
}

// The entries of at in snapshot, each with its short name and attribute (a
// directory's 10h), and one start for each into starts.
void name_entries(const MemberList& list, const std::vector<TreeEntry>& entries,
                  DirectorySnapshot& snapshot, std::vector<NameStart>& starts) {
    starts.reserve(entries.size());
    for (const TreeEntry& entry : entries) {
        const Member& m = list.members()[entry.member];
        SnapshotEntry& e = snapshot.add();
        starts.push_back(make_basis(entry.name, list.page(), e.name));
        e.attribute = entry.directory ? attr_directory : m.attribute;
        if (!entry.directory && (m.time != 0 || m.date != 0 || m.size != 0)) {
            EntryDetails& d = snapshot.last_details();
            put_le16(d.time, m.time);
            put_le16(d.date, m.date);
            put_le32(d.size, m.size);
        }
    }
    // The blocks are gathered once all entries are added, so that every chunk is included. The
    // generator is given the chunk shift and the size of an entry as its step from name to name,
    // which is why name must sit at offset 0.
    std::vector<uint8_t*> blocks(snapshot.chunk_count());
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        blocks[k] = snapshot.chunk_start(k)->name;
    }
    static_assert(offsetof(SnapshotEntry, name) == 0);
    assign_short_names(ShortNameList{snapshot.size(), starts.data(), blocks.data(),
                                     DirectorySnapshot::chunk_shift, sizeof(SnapshotEntry)});
}

// What name is in the directory at, and for a directory where it is.
PathLookup look_up(const MemberList& list, const MemberDirectory& at, const std::string& name,
                   MemberDirectory& next) {
    const std::vector<TreeEntry> entries = tree_entries(list, at);
    DirectorySnapshot snapshot;
    std::vector<NameStart> starts;
    name_entries(list, entries, snapshot, starts);
    const std::string typed = oem_upper_text(name, list.page());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // An entry whose start is hidden or none is not matched by its short name, though its full
        // name still finds it.
        const bool named = starts[i] != NameStart::hidden && starts[i] != NameStart::none;
        if ((named && !typed.empty() && dotted_name(snapshot[i].name) == typed) ||
            same_ignoring_case(entries[i].name, name)) {
            if (!entries[i].directory) {
                return PathLookup::file;
            }
            next = at;
            // The component is kept as the archive spells it, not as it was typed, because under()
            // compares exactly, case included.
            next.push_back(entries[i].name);
            return PathLookup::directory;
        }
    }
    return PathLookup::none;
}

} // namespace

std::vector<TreeEntry> tree_entries(const MemberList& list, const MemberDirectory& at) {
    std::vector<TreeEntry> entries;
    std::unordered_set<std::string_view> directories;
    const std::vector<Member>& members = list.members();
    for (std::size_t i = 0; i < members.size(); ++i) {
        std::string_view rest;
        if (!under(members[i].path, at, rest)) {
            continue;
        }
        const std::string_view name = next_component(rest);
        if (name.empty()) {
            continue; // the directory itself
        }
        // Anything after the name makes it a directory even when no member stands for it: at the
        // root, "a/b.txt" gives the directory "a".
        const bool directory = members[i].directory || !next_component(rest).empty();
        // Files are kept even when a name repeats; a directory appears once, at its first mention.
        if (!directory) {
            entries.push_back({name, false, i});
        } else if (directories.insert(name).second) {
            entries.push_back({name, true, i});
        }
    }
    return entries;
}

bool find_member_directory(const MemberList& list, const DosPath& path, MemberDirectory& found,
                           std::string& reason) {
    const auto look = [&](const MemberDirectory& at, const std::string& name,
                          MemberDirectory& next) { return look_up(list, at, name, next); };
    return walk_places(path, MemberDirectory{}, look, found, reason);
}

bool read_member_directory(const MemberList& list, const DosPath& cwd, DirectorySnapshot& snapshot,
                           DriveFault& fault) {
    MemberDirectory at;
    if (!find_member_directory(list, cwd, at, fault.reason)) {
        fault.setting = DriveFault::Setting::cwd;
        return false;
    }
    std::vector<NameStart> starts;
    name_entries(list, tree_entries(list, at), snapshot, starts);
    // Filtering follows the naming, so subdirectories still count when short names are chosen. The
    // index i is used on starts, which keeps its full length.
    snapshot.remove_if([&starts](const SnapshotEntry& e, std::size_t i) {
        return starts[i] == NameStart::hidden || starts[i] == NameStart::none ||
               !ordinary_file(e.attribute);
    });
    return true;
}

} // namespace dos::host
