// A directory of a FAT volume as a search sees it: its entries in the order
// they are stored, up to the first free (00h) entry, leaving out
// deleted entries, long-name entries, the volume label, directories and
// hidden and system files.
#pragma once

#include "dos/host/drives/directory_snapshot.h"
#include "dos/host/drives/image_reader.h"
#include "dos/host/fat/fat_volume.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace dos::host {

// Puts the ordinary files among count 32-byte entries into out, stopping at
// a free entry; false once one was met (nothing follows it).
bool take_directory_entries(const uint8_t* entries, std::size_t count, DirectorySnapshot& out);

// Where a directory starts: this for the root, else its first cluster.
inline constexpr uint32_t root_directory = 0;

// A directory entry's size, and what its first byte says of it.
inline constexpr std::size_t entry_bytes = 32;
inline constexpr uint8_t free_entry = 0x00;    // free, and nothing follows
inline constexpr uint8_t deleted_entry = 0xE5; // deleted
inline constexpr uint8_t stands_for_e5 = 0x05; // a name that begins with E5h

// Takes count 32-byte entries of a directory; false to stop the walk.
using DirectoryPieces = std::function<bool(const uint8_t* entries, std::size_t count)>;

// Hands the directory's entries to take piece by piece, in order: the root's
// fixed region of FAT12/16, else the cluster chain from first_cluster (the
// root's on FAT32). A chain ends where it loops, leaves the volume, is cut
// short or passes 2 MiB (65536 entries); a first cluster outside the volume
// gives nothing.
void walk_directory(const FatVolume& volume, ImageReader& image, uint32_t first_cluster,
                    const DirectoryPieces& take);

// The ordinary files of the directory that starts at first_cluster.
void read_fat_directory(const FatVolume& volume, ImageReader& image, uint32_t first_cluster,
                        DirectorySnapshot& out);

// The root directory: the fixed region of FAT12/16, the cluster chain of
// FAT32, which ends where it loops, leaves the volume or is cut short.
void read_root_directory(const FatVolume& volume, ImageReader& image, DirectorySnapshot& out);

} // namespace dos::host
