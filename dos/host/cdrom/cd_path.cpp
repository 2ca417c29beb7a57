/*
 * Resolves a path on the CD one directory at a time. find_cd_entry searches a single directory,
 * and find_cd_directory passes it to walk_places as the lookup for each component.
 */
#include "dos/host/cdrom/cd_path.h"

#include "dos/host/cdrom/cd_name.h"

namespace dos::host {

FoundCdEntry find_cd_entry(ImageReader& sectors, CdFormat format, const CdDirectory& directory,
                           std::string_view name) {
    FoundCdEntry found;
    bool continued = false; // the record goes on a file already seen
    walk_cd_directory(sectors, format, directory, [&](const CdRecord& r) {
        const bool matches = !continued && (r.flags & cd_associated) == 0 &&
                             !dot_record(r.identifier) && cd_name_matches(r.identifier, name);
        // Set after the test, so that it speaks of the next record: a file can match only by its
        // first record, not by its later extents.
        continued = (r.flags & cd_more_extents) != 0;
        if (!matches) {
            return true;
        }
        const bool is_directory = (r.flags & cd_directory) != 0;
        found.kind = is_directory ? PathLookup::directory : PathLookup::file;
        found.directory = r.data;
        // A plain file of that name ends the search too; its kind tells the caller that it is no
        // directory.
        return false;
    });
    return found;
}

bool find_cd_directory(ImageReader& sectors, CdFormat format, const CdDirectory& root,
                       const DosPath& path, CdDirectory& found, std::string& reason) {
    const auto look = [&](const CdDirectory& at, const std::string& name, CdDirectory& next) {
        const FoundCdEntry entry = find_cd_entry(sectors, format, at, name);
        next = entry.directory;
        return entry.kind;
    };
    return walk_places(path, root, look, found, reason);
}

} // namespace dos::host
