// A drive's current directory as DOS_CWD_A ... DOS_CWD_Z give it: a DOS path
// from the drive's root ("\GAMES\DOOM", "GAMES/DOOM": either separator, a
// leading one or none, a trailing one allowed), and its walk from the root
// one component at a time, as DOS changes directory: "." stays, ".." goes
// up and never above the root, a name must be a directory where it stands.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dos::host {

// The longest path taken, as Windows bounds a path with long names.
inline constexpr std::size_t longest_dos_path = 260;

struct DosPath {
    std::vector<std::string> components; // as written, "." and ".." among them
};

// The path in text; false, with the reason, for one that is longer than
// longest_dos_path or holds an empty component ("A\\B").
bool parse_dos_path(std::string_view text, DosPath& out, std::string& reason);

// What a name is in the directory where the walk stands: a directory, a
// file, nothing, or a directory outside the drive (a host directory's
// symbolic link that leads out of its root), which the walk must not enter.
enum class PathLookup { directory, file, none, outside };

struct PathSteps {
    // Looks name up where the walk stands; on a directory goes into it.
    std::function<PathLookup(const std::string& name)> down;
    // Goes back into the directory the walk last came from.
    std::function<void()> up;
};

// Walks path from the root; false, with the reason, at the first name that
// is no directory.
bool walk_dos_path(const DosPath& path, const PathSteps& steps, std::string& reason);

// Walks path from root over the places a drive keeps its directories at (a
// first cluster, a first sector): look(place, name, next) says what name is
// in the directory at place and, for a directory, sets next to where that
// one is. found is where the walk ends; false, with the reason, as
// walk_dos_path.
template <class Place, class Look>
bool walk_places(const DosPath& path, const Place& root, Look look, Place& found,
                 std::string& reason) {
    std::vector<Place> stack = {root};
    const PathSteps steps{
        [&](const std::string& name) {
            Place next{};
            const PathLookup kind = look(stack.back(), name, next);
            if (kind == PathLookup::directory) {
                stack.push_back(next);
            }
            return kind;
        },
        [&] { stack.pop_back(); },
    };
    if (!walk_dos_path(path, steps, reason)) {
        return false;
    }
    found = stack.back();
    return true;
}

// True when a and b are the same but for the case of ASCII letters.
bool same_ignoring_case(std::string_view a, std::string_view b);

} // namespace dos::host
