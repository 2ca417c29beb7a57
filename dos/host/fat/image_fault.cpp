/*
 * Gives each reason for finding no FAT volume its fixed English phrase. The phrases are string
 * literals, so a caller may keep the pointer and must not free it.
 */
#include "dos/host/fat/image_fault.h"

namespace dos::host {

const char* image_fault_text(ImageFault fault) {
    // Without a default label a compiler can point out a new fault that has no case here.
    switch (fault) {
    case ImageFault::none:
        return "no fault";
    case ImageFault::too_short:
        return "less than one 512-byte sector";
    case ImageFault::not_fat:
        // Broader than the fault's name: the phrase speaks for the other formats too, not for FAT
        // alone.
        return "not a disk image, CD image, container or archive that drivelist reads";
    case ImageFault::truncated:
        return "truncated image: the FAT volume runs past the end of the file";
    case ImageFault::partition_past_end:
        return "the FAT volume runs past the end of its partition or of the file";
    case ImageFault::no_fat_partition:
        return "no partition holds a FAT volume";
    case ImageFault::gpt_missing:
        return "the image ends before its GPT header";
    case ImageFault::gpt_signature:
        return "bad GPT header signature";
    case ImageFault::gpt_header_size:
        return "bad GPT header size";
    case ImageFault::gpt_header_crc:
        return "bad GPT header CRC";
    case ImageFault::gpt_header_lba:
        return "the GPT header does not give sector 1 as its own";
    case ImageFault::gpt_entry_geometry:
        return "absurd GPT partition entry count or size";
    case ImageFault::gpt_entries_outside:
        return "the GPT partition entries lie outside the disk";
    case ImageFault::gpt_entries_crc:
        return "bad GPT partition entries CRC";
    case ImageFault::chain_loops:
        return "the extended partition's chain loops";
    case ImageFault::chain_leaves_disk:
        return "the extended partition's chain leaves the disk";
    case ImageFault::chain_no_signature:
        return "the extended partition's chain reaches a sector that is no boot record";
    case ImageFault::chain_too_long:
        // The figure is written out, so it has to change together with the limit in the walk of
        // the chain.
        return "the extended partition's chain holds more than 256 records";
    }
    // Reached only by a value outside the enumeration, such as one cast from a number.
    return "unknown fault";
}

} // namespace dos::host
