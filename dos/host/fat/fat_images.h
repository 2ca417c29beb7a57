// The two kinds of disk image that hold FAT volumes, as the drive kinds'
// chooser tries them: a bare volume (a FAT boot sector in the first
// sector, or a DOS 1.x floppy without one), and a disk whose MBR (primary
// or logical partitions) or GPT gives a FAT partition, the first that
// passes the checks. The image is only ever read, and read afresh at every
// listing.
#pragma once

#include "dos/host/drives/directory_snapshot.h"
#include "dos/host/drives/dos_path.h"
#include "dos/host/drives/drive.h"
#include "dos/host/drives/image_reader.h"

namespace dos::host {

namespace fat_volume {
// True when the first sector is a FAT boot sector whose volume fits the
// image, or the image is a DOS 1.x floppy (see dos1_disk.h).
bool recognises(ImageReader& image);
// The volume's directory cwd into snapshot; false, with the fault, when
// cwd is not in it.
bool read_directory(ImageReader& image, const DosPath& cwd, DirectorySnapshot& snapshot,
                    DriveFault& fault);
} // namespace fat_volume

namespace partitioned_disk {
// True when the first sector bears the boot signature of a partition table.
bool recognises(ImageReader& image);
// The directory cwd of the table's first FAT volume into snapshot; false,
// with the fault, when the table gives no volume or cwd is not in it.
bool read_directory(ImageReader& image, const DosPath& cwd, DirectorySnapshot& snapshot,
                    DriveFault& fault);
} // namespace partitioned_disk

} // namespace dos::host
