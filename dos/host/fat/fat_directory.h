// The root directory of a FAT volume as a search sees it: its entries in the
// order they are stored, up to the first free (00h) entry, leaving out
// deleted entries, long-name entries, the volume label, directories and
// hidden and system files.
#pragma once

#include "dos/host/drives/directory_snapshot.h"
#include "dos/host/fat/fat_volume.h"
#include "dos/host/fat/image_reader.h"

#include <cstddef>
#include <cstdint>

namespace dos::host {

// Puts the ordinary files among count 32-byte entries into out, stopping at
// a free entry; false once one was met (nothing follows it).
bool take_directory_entries(const uint8_t* entries, std::size_t count, DirectorySnapshot& out);

// The root directory: the fixed region of FAT12/16, the cluster chain of
// FAT32, which ends where it loops, leaves the volume or is cut short.
void read_root_directory(const FatVolume& volume, ImageReader& image, DirectorySnapshot& out);

} // namespace dos::host
