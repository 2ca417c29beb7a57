// Finding a directory of a FAT volume by its DOS path: each component
// matched, ignoring the case of ASCII letters, against an entry's 8+3 name
// ("LONGDI~1", "READ.ME") or against the VFAT long name that the long-name
// entries before it spell (with the right checksum).
#pragma once

#include "dos/host/drives/dos_path.h"
#include "dos/host/drives/image_reader.h"
#include "dos/host/fat/fat_volume.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace dos::host {

struct FoundEntry {
    PathLookup kind = PathLookup::none;
    uint32_t cluster = 0; // of a directory: its first cluster
};

// The first entry of the directory at first_cluster (root_directory for the
// root) whose short or long name is name. Its walk has the guards of every
// directory walk: loops, breaks, clusters outside the volume, 2 MiB.
FoundEntry find_entry(const FatVolume& volume, ImageReader& image, uint32_t first_cluster,
                      std::string_view name);

// The first cluster of the directory that path names (root_directory for
// the root); false, with the reason, when a component is missing or no
// directory.
bool find_directory(const FatVolume& volume, ImageReader& image, const DosPath& path,
                    uint32_t& first_cluster, std::string& reason);

} // namespace dos::host
