#include "dos/host/drive_kinds/image_kinds.h"

#include "dos/host/archive/archive_kind.h"
#include "dos/host/arj/arj_archive.h"
#include "dos/host/cdrom/cd_image.h"
#include "dos/host/fat/fat_images.h"
#include "dos/host/fat/image_fault.h"
#include "dos/host/zip/zip_archive.h"

#include <cstdint>

namespace dos::host {

namespace {

struct ImageKind {
    bool (*recognises)(ImageReader& image);
    bool (*read_directory)(ImageReader& image, const DosPath& cwd, DirectorySnapshot& snapshot,
                           DriveFault& fault);
};

// In order: a kind is asked only when none before it recognised the image.
constexpr ImageKind image_kinds[] = {
    {fat_volume::recognises, fat_volume::read_directory}, // FAT boot sector at 0
    {cdrom::recognises, cdrom::read_directory},           // CD descriptor, sector 16
    // The archives after the kinds whose marks are checked more strictly:
    // a FAT volume or a CD may hold a ZIP as its last file, whose end
    // record then ends the image too.
    {zip_archive::recognises, zip_archive::read_directory},           // end record, or PK at 0
    {arj_archive::recognises, arj_archive::read_directory},           // main header at 0
    {libarchive_kind::recognises, libarchive_kind::read_directory},   // 7z, LHA, CAB, tar
    {partitioned_disk::recognises, partitioned_disk::read_directory}, // MBR or GPT
};

// Below one sector no disk can be recognised (an archive can, and is asked
// first). A partition table that holds no partition at all says so itself.
constexpr uint64_t smallest_image = 512;

} // namespace

bool read_image_directory(ImageReader& image, const DosPath& cwd, DirectorySnapshot& snapshot,
                          DriveFault& fault) {
    for (const ImageKind& kind : image_kinds) {
        if (kind.recognises(image)) {
            return kind.read_directory(image, cwd, snapshot, fault);
        }
    }
    fault = {DriveFault::Setting::drive,
             image.size() < smallest_image
                 ? "too short for a disk image: less than one 512-byte sector"
                 : image_fault_text(ImageFault::not_fat)};
    return false;
}

} // namespace dos::host
