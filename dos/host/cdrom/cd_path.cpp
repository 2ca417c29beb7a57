#include "dos/host/cdrom/cd_path.h"

#include "dos/host/cdrom/cd_name.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace dos::host {

namespace {

// What each of names is in directory, from one walk of its records that
// ends once every name is found.
std::vector<FoundCdEntry> find_cd_entries(ImageReader& sectors, CdFormat format,
                                          const CdDirectory& directory,
                                          const std::vector<std::string_view>& names) {
    std::vector<FoundCdEntry> found(names.size());
    std::size_t left = names.size();
    bool continued = false; // the record goes on a file already seen
    walk_cd_directory(sectors, format, directory, [&](const CdRecord& r) {
        const bool candidate =
            !continued && (r.flags & cd_associated) == 0 && !dot_record(r.identifier);
        continued = (r.flags & cd_more_extents) != 0;
        for (std::size_t i = 0; candidate && i < names.size(); ++i) {
            if (found[i].kind == PathLookup::none && cd_name_matches(r.identifier, names[i])) {
                const bool is_directory = (r.flags & cd_directory) != 0;
                found[i] = {is_directory ? PathLookup::directory : PathLookup::file, r.data};
                --left;
            }
        }
        return left > 0;
    });
    return found;
}

// A directory the walk has read, with what each of its names is there.
struct ReadDirectory {
    CdDirectory at;
    std::vector<FoundCdEntry> found;
};

} // namespace

FoundCdEntry find_cd_entry(ImageReader& sectors, CdFormat format, const CdDirectory& directory,
                           std::string_view name) {
    return find_cd_entries(sectors, format, directory, {name}).front();
}

bool find_cd_directory(ImageReader& sectors, CdFormat format, const CdDirectory& root,
                       const DosPath& path, CdDirectory& found, std::string& reason) {
    // Every name the path goes down by is looked for in each directory the
    // walk reads, and each directory is read once a walk: a path that
    // comes back to a directory (a record that leads to the root) costs no
    // more reads than one that does not.
    std::vector<std::string_view> names;
    for (const std::string& name : path.components) {
        if (name != "." && name != ".." &&
            std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(name);
        }
    }
    std::vector<ReadDirectory> read;
    const auto look = [&](const CdDirectory& at, const std::string& name, CdDirectory& next) {
        auto directory = std::find_if(read.begin(), read.end(), [&at](const ReadDirectory& d) {
            return d.at.sector == at.sector && d.at.bytes == at.bytes;
        });
        if (directory == read.end()) {
            read.push_back({at, find_cd_entries(sectors, format, at, names)});
            directory = read.end() - 1;
        }
        const auto index =
            static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
        // "." and ".." the walk takes itself; any other name is among names.
        const FoundCdEntry entry = index < names.size() ? directory->found[index]
                                                        : find_cd_entry(sectors, format, at, name);
        next = entry.directory;
        return entry.kind;
    };
    return walk_places(path, root, look, found, reason);
}

} // namespace dos::host
