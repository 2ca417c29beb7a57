// An archive's members seen as a tree of directories: a directory is a
// member whose path ends in "/" (or that its reader calls one) or a path
// that members lie under. Each directory's entries are its files and
// directories in the order the archive first names them, each given its
// short name by the generator of host directories, as if the tree were
// unpacked in that order into an empty directory. The walk of a current
// directory matches each component, as on a disk image, against the first
// entry whose name, in any case of its ASCII letters, or whose 8+3 name it
// is.
#pragma once

#include "dos/host/drives/directory_snapshot.h"
#include "dos/host/drives/dos_path.h"
#include "dos/host/drives/drive.h"
#include "dos/host/members/member_list.h"

#include <string>
#include <string_view>
#include <vector>

namespace dos::host {

// Where a directory stands: its components from the root, as the members'
// paths spell them.
using MemberDirectory = std::vector<std::string_view>;

// One entry of a directory, as it is first named.
struct TreeEntry {
    std::string_view name;
    bool directory;
    std::size_t member; // the member that names it (its first, for a directory)
};

// The entries of directory at, in order.
std::vector<TreeEntry> tree_entries(const MemberList& list, const MemberDirectory& at);

// The directory that path names from the root; false, with the reason,
// when a component is missing or no directory.
bool find_member_directory(const MemberList& list, const DosPath& path, MemberDirectory& found,
                           std::string& reason);

// The ordinary files of the current directory cwd into snapshot, in
// order, with their short names; false, with the fault, when cwd is not
// in the tree.
bool read_member_directory(const MemberList& list, const DosPath& cwd, DirectorySnapshot& snapshot,
                           DriveFault& fault);

} // namespace dos::host
