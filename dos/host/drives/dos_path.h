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

// What a name is in the directory where the walk stands.
enum class PathLookup { directory, file, none };

struct PathSteps {
    // Looks name up where the walk stands; on a directory goes into it.
    std::function<PathLookup(const std::string& name)> down;
    // Goes back into the directory the walk last came from.
    std::function<void()> up;
};

// Walks path from the root; false, with the reason, at the first name that
// is no directory.
bool walk_dos_path(const DosPath& path, const PathSteps& steps, std::string& reason);

// True when a and b are the same but for the case of ASCII letters.
bool same_ignoring_case(std::string_view a, std::string_view b);

} // namespace dos::host
