#include "dos/host/cdrom/cd_descriptor.h"

#include "dos/host/drives/byte_order.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace dos::host {

namespace {

constexpr uint8_t primary_type = 1;
constexpr uint8_t terminator_type = 255;

// Where each standard keeps the type, the volume's size in sectors
// (little-endian first) and the root directory's record.
struct DescriptorPlaces {
    std::size_t type;
    std::size_t space_size;
    std::size_t root_record;
};

DescriptorPlaces places_of(CdFormat format) {
    return format == CdFormat::high_sierra ? DescriptorPlaces{8, 88, 180}
                                           : DescriptorPlaces{0, 80, 156};
}

bool is_primary(const uint8_t* sector, CdFormat format) {
    if (sector[places_of(format).type] != primary_type) {
        return false;
    }
    // ISO 9660 gives its descriptors' version in byte 6.
    return format == CdFormat::high_sierra || sector[6] == 1;
}

} // namespace

CdFormat descriptor_format(const uint8_t* sector) {
    if (std::memcmp(sector + 1, "CD001", 5) == 0) {
        return CdFormat::iso9660;
    }
    if (std::memcmp(sector + 9, "CDROM", 5) == 0) {
        return CdFormat::high_sierra;
    }
    return CdFormat::none;
}

const char* cd_fault_text(CdFault fault) {
    switch (fault) {
    case CdFault::none:
        return "no fault";
    case CdFault::ends_before_descriptors:
        return "the CD image ends before its volume descriptors";
    case CdFault::no_primary:
        return "the CD image has no primary volume descriptor";
    case CdFault::root_past_end:
        return "the CD's root directory lies past the end of the image";
    }
    return "unknown fault";
}

VolumeSectors::VolumeSectors(ImageReader& image, uint64_t volume_sectors)
    : image_(image), size_(image.size()) {
    // A size that does not reach past the descriptors is none.
    if (volume_sectors > first_descriptor_sector + 1) {
        size_ = std::min(size_, volume_sectors * cd_sector);
    }
}

CdVolumeLookup find_cd_volume(ImageReader& sectors) {
    std::array<uint8_t, cd_sector> sector{};
    const uint64_t count = sectors.size() / cd_sector;
    for (uint64_t at = first_descriptor_sector;; ++at) {
        if (at >= count || !sectors.read(at * cd_sector, sector.data(), sector.size())) {
            return {{}, CdFault::ends_before_descriptors};
        }
        const CdFormat format = descriptor_format(sector.data());
        if (format == CdFormat::none || sector[places_of(format).type] == terminator_type) {
            return {{}, CdFault::no_primary};
        }
        if (!is_primary(sector.data(), format)) {
            continue;
        }
        // The root's record: its extended attribute record's length at byte
        // 1, its extent at 2 and its data length at 10, little-endian first.
        const uint8_t* root = sector.data() + places_of(format).root_record;
        CdVolume volume{format,
                        {uint64_t{get_le32(root + 2)} + root[1], get_le32(root + 10)},
                        get_le32(sector.data() + places_of(format).space_size)};
        if (volume.root.sector >= count) {
            return {volume, CdFault::root_past_end};
        }
        return {volume, CdFault::none};
    }
}

} // namespace dos::host
