/*
 * Lists a directory of a disk image, with one pair of functions for a bare volume and one for a
 * partitioned disk. Both pairs start from the first sector and differ in how they get the volume;
 * from there read_volume_directory does the work for both. Nothing is kept between calls, so
 * read_directory repeats the look-up that recognises made.
 */
#include "dos/host/fat/fat_images.h"

#include "dos/host/fat/dos1_disk.h"
#include "dos/host/fat/fat_directory.h"
#include "dos/host/fat/fat_path.h"
#include "dos/host/fat/fat_volume.h"
#include "dos/host/fat/partition_table.h"

#include <array>
#include <optional>

namespace dos::host {

namespace {

using Sector = std::array<uint8_t, boot_sector_size>;

// Gives nothing when the sector cannot be read in full; both read_directory functions report that
// as too_short.
std::optional<Sector> first_sector(ImageReader& image) {
    Sector sector{};
    if (!image.read(0, sector.data(), sector.size())) {
        return std::nullopt;
    }
    return sector;
}

// The directory cwd of volume into snapshot.
bool read_volume_directory(const FatVolume& volume, ImageReader& image, const DosPath& cwd,
                           DirectorySnapshot& snapshot, DriveFault& fault) {
    uint32_t directory = root_directory;
    if (!find_directory(volume, image, cwd, directory, fault.reason)) {
        fault.setting = DriveFault::Setting::cwd;
        return false;
    }
    // This read returns no status, so once the directory is found the result is true, even if its
    // entries are cut short.
    read_fat_directory(volume, image, directory, snapshot);
    return true;
}

// The volume that fills the image: by its BPB, or as a DOS 1.x floppy.
std::optional<FatVolume> bare_volume(ImageReader& image, const Sector& sector) {
    // The BPB goes first because dos1_volume ignores the first sector: a 1440 KiB floppy with a
    // BPB could match there too, and its own root and cluster sizes would be replaced by the
    // table's.
    FatVolume volume{};
    if (check_boot_sector(sector.data(), 0, image.size(), volume) == BootCheck::fat) {
        return volume;
    }
    return dos1_volume(image);
}

// Blames the drive setting, unlike a cwd that is not found; the constant false lets callers return
// the refusal directly.
bool refuse(ImageFault why, DriveFault& fault) {
    fault = {DriveFault::Setting::drive, image_fault_text(why)};
    return false;
}

} // namespace

namespace fat_volume {

bool recognises(ImageReader& image) {
    const std::optional<Sector> sector = first_sector(image);
    return sector && bare_volume(image, *sector);
}

bool read_directory(ImageReader& image, const DosPath& cwd, DirectorySnapshot& snapshot,
                    DriveFault& fault) {
    const std::optional<Sector> sector = first_sector(image);
    if (!sector) {
        return refuse(ImageFault::too_short, fault);
    }
    const std::optional<FatVolume> volume = bare_volume(image, *sector);
    if (!volume) {
        return refuse(ImageFault::not_fat, fault);
    }
    return read_volume_directory(*volume, image, cwd, snapshot, fault);
}

} // namespace fat_volume

namespace partitioned_disk {

bool recognises(ImageReader& image) {
    const std::optional<Sector> sector = first_sector(image);
    // A weaker test than the bare volume's: only the signature is checked, and FAT boot sectors
    // commonly bear the same one. A caller choosing between the two kinds has to ask fat_volume
    // first.
    return sector && bears_boot_signature(sector->data());
}

bool read_directory(ImageReader& image, const DosPath& cwd, DirectorySnapshot& snapshot,
                    DriveFault& fault) {
    const std::optional<Sector> sector = first_sector(image);
    if (!sector) {
        return refuse(ImageFault::too_short, fault);
    }
    // Passing recognises does not promise a volume; the look-up says through found.fault why there
    // is none.
    const VolumeLookup found = look_in_partition_table(image, sector->data());
    if (!found.volume) {
        return refuse(found.fault, fault);
    }
    return read_volume_directory(*found.volume, image, cwd, snapshot, fault);
}

} // namespace partitioned_disk

} // namespace dos::host
