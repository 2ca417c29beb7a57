// Finding a directory of a CD by its DOS path: each component matched with
// the directory records' identifiers (ASCII case, version and a trailing
// "." ignored) or with their 8+3 names, the first record in stored order
// that matches deciding; associated records are never matched.
#pragma once

#include "dos/host/cdrom/cd_records.h"
#include "dos/host/drives/dos_path.h"

#include <string>
#include <string_view>

namespace dos::host {

struct FoundCdEntry {
    PathLookup kind = PathLookup::none;
    CdDirectory directory; // of a directory: where its records are
};

// The first record of directory that name names.
FoundCdEntry find_cd_entry(ImageReader& sectors, CdFormat format, const CdDirectory& directory,
                           std::string_view name);

// The directory that path names from root; false, with the reason, when a
// component is missing or no directory.
bool find_cd_directory(ImageReader& sectors, CdFormat format, const CdDirectory& root,
                       const DosPath& path, CdDirectory& found, std::string& reason);

} // namespace dos::host
