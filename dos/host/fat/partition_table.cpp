/*
 * Finds the FAT volume of an image and, failing that, the reason there is none.
 * look_for_fat_volume tries the whole image first, then dos1_volume, then the partition table in
 * sector 0. There a protective entry leads to the GPT, and otherwise the MBR's primary partitions
 * come before its logical drives. Both ways end in first_fat_volume, which takes the first byte
 * range with a boot sector that passes check_boot_sector.
 */
#include "dos/host/fat/partition_table.h"

#include "dos/host/fat/dos1_disk.h"
#include "dos/host/fat/gpt.h"
#include "dos/host/fat/mbr.h"

#include <algorithm>
#include <array>

namespace dos::host {

VolumeLookup first_fat_volume(ImageReader& image, const std::vector<PartitionSpan>& spans) {
    bool past_end = false;
    std::array<uint8_t, boot_sector_size> sector{};
    for (const PartitionSpan& span : spans) {
        if (!image.read(span.start, sector.data(), sector.size())) {
            // An unreadable start counts as running past the end, but the later ranges still get
            // their turn.
            past_end = true;
            continue;
        }
        FatVolume volume{};
        // The volume has to fit both its partition and the image, so the nearer end counts.
        const uint64_t end = std::min(span.end, image.size());
        switch (check_boot_sector(sector.data(), span.start, end, volume)) {
        case BootCheck::fat:
            return {volume, ImageFault::none};
        case BootCheck::past_end:
            past_end = true;
            break;
        case BootCheck::not_fat:
            break;
        }
    }
    // A volume that did not fit tells the user more than its absence, so that fault wins if any
    // range showed it.
    return {std::nullopt, past_end ? ImageFault::partition_past_end : ImageFault::no_fat_partition};
}

namespace {

// The FAT volume in an MBR table: primary partitions first, then the
// logical drives of each extended partition.
VolumeLookup look_in_mbr(ImageReader& image, const std::array<MbrEntry, 4>& entries) {
    std::vector<PartitionSpan> spans;
    bool any = false;
    for (const MbrEntry& e : entries) {
        // Notes whether the table has any entry in use, of whatever type; this decides the fault
        // at the end.
        any = any || e.type != 0;
        if (fat_partition_type(e.type) && e.first != 0 && e.count != 0) {
            spans.push_back(span_of(e.first, e.count));
        }
    }
    // Tried before any chain is read, so a damaged extended partition cannot hide a good primary
    // volume.
    VolumeLookup found = first_fat_volume(image, spans);
    if (found.volume) {
        return found;
    }
    for (const MbrEntry& e : entries) {
        if (!extended_partition_type(e.type) || e.first == 0) {
            continue;
        }
        std::vector<PartitionSpan> logical;
        if (const ImageFault fault = logical_fat_partitions(image, e.first, logical);
            fault != ImageFault::none) {
            // A broken chain ends the search: its fault replaces the one from the primary
            // partitions, and later extended partitions are not tried.
            return {std::nullopt, fault};
        }
        VolumeLookup in_chain = first_fat_volume(image, logical);
        // A chain that merely holds no FAT volume must not overwrite an earlier partition_past_end
        // with the weaker no_fat_partition.
        if (in_chain.volume || in_chain.fault == ImageFault::partition_past_end) {
            found = in_chain;
        }
        if (found.volume) {
            return found;
        }
    }
    // Four entries of type 0 are no partition table at all, so the image counts as neither volume
    // nor partitioned disk.
    if (!any) {
        found.fault = ImageFault::not_fat;
    }
    return found;
}

// The volume that sector 0, an MBR, leads to.
VolumeLookup look_in_table(ImageReader& image, const uint8_t* sector) {
    const std::array<MbrEntry, 4> entries = mbr_entries(sector);
    const bool protective = std::any_of(entries.begin(), entries.end(), [](const MbrEntry& e) {
        return e.type == protective_gpt_type;
    });
    // One protective entry among the four is enough to pass over the others. From there on the GPT
    // alone decides, and a fault in it does not fall back to the MBR.
    if (!protective) {
        return look_in_mbr(image, entries);
    }
    std::vector<PartitionSpan> spans;
    if (const ImageFault fault = gpt_fat_partitions(image, spans); fault != ImageFault::none) {
        return {std::nullopt, fault};
    }
    return first_fat_volume(image, spans);
}

} // namespace

bool bears_boot_signature(const uint8_t* sector) {
    return sector[510] == 0x55 && sector[511] == 0xAA;
}

VolumeLookup look_in_partition_table(ImageReader& image, const uint8_t* sector) {
    // Boot code of an MBR may pass for a boot sector whose volume runs past
    // the image: its table still counts, but what a truncated volume
    // means comes first.
    FatVolume whole{};
    const BootCheck check = check_boot_sector(sector, 0, image.size(), whole);
    VolumeLookup found = look_in_table(image, sector);
    // Overrides whatever fault the table gave, but a volume that the table did find stands.
    if (!found.volume && check == BootCheck::past_end) {
        found.fault = ImageFault::truncated;
    }
    return found;
}

VolumeLookup look_for_fat_volume(ImageReader& image) {
    std::array<uint8_t, boot_sector_size> sector{};
    if (!image.read(0, sector.data(), sector.size())) {
        return {std::nullopt, ImageFault::too_short};
    }
    FatVolume whole{};
    // A past_end result is not reported yet, since the sector may still be an MBR;
    // look_in_partition_table repeats the check to tell the two apart.
    if (check_boot_sector(sector.data(), 0, image.size(), whole) == BootCheck::fat) {
        return {whole, ImageFault::none};
    }
    // Comes before the signature test, so a disk that dos1_volume accepts needs no 55AA.
    if (const std::optional<FatVolume> floppy = dos1_volume(image)) {
        return {floppy, ImageFault::none};
    }
    if (!bears_boot_signature(sector.data())) {
        return {std::nullopt, ImageFault::not_fat};
    }
    return look_in_partition_table(image, sector.data());
}

std::optional<FatVolume> find_fat_volume(ImageReader& image) {
    return look_for_fat_volume(image).volume;
}

} // namespace dos::host
