#include "dos/host/drive_kinds/image_kinds.h"

#include "dos/host/cdrom/cd_image.h"
#include "dos/host/fat/fat_images.h"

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
    {fat_volume::recognises, fat_volume::read_directory},             // FAT boot sector at 0
    {cdrom::recognises, cdrom::read_directory},                       // CD descriptor, sector 16
    {partitioned_disk::recognises, partitioned_disk::read_directory}, // MBR or GPT
};

// Below one sector of a disk nothing can be recognised. (A partition table
// that holds no partition at all says "neither" itself.)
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
                 : "neither a FAT volume nor a disk with a partition table"};
    return false;
}

} // namespace dos::host
