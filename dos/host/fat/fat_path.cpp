/*
 * Resolves names in a FAT volume to first clusters. find_directory gives walk_places a lookup, and
 * that lookup calls find_entry for one name in one directory. find_entry reads the entries through
 * walk_directory, feeds long-name parts to a LongNameReader, and compares the name with both names
 * of the short entry that follows.
 */
#include "dos/host/fat/fat_path.h"

#include "dos/fcb.h"
#include "dos/host/codepage/codepage.h"
#include "dos/host/codepage/oem_names.h"
#include "dos/host/drives/byte_order.h"
#include "dos/host/fat/fat_directory.h"
#include "dos/host/fat/long_name.h"
#include "dos/host/short_names/dotted_name.h"

namespace dos::host {

namespace {

constexpr int cluster_high = 20;
// A first cluster that lies in no volume: where an entry gives none.
constexpr uint32_t no_cluster = 1;

// The short name as it is typed: "NAME.EXT", "NAME" without an extension;
// a stored first byte 05h stands for E5h.
std::string typed_short_name(const uint8_t* e) {
    std::string name = dotted_name(e);
    if (!name.empty() && static_cast<uint8_t>(name[0]) == stands_for_e5) {
        name[0] = static_cast<char>(deleted_entry);
    }
    return name;
}

uint32_t first_cluster_of(const FatVolume& v, const uint8_t* e) {
    uint32_t cluster = get_le16(e + entry_cluster);
    if (v.type == FatType::fat32) {
        // FAT32 splits the number: a high half of 0002h and a low half of 0010h give cluster
        // 00020010h. On FAT12 and FAT16 the bytes at offset 20 are left out of it.
        cluster |= static_cast<uint32_t>(get_le16(e + cluster_high)) << 16;
    }
    return cluster < 2 ? no_cluster : cluster;
}

} // namespace

FoundEntry find_entry(const FatVolume& v, ImageReader& image, uint32_t first_cluster,
                      std::string_view name) {
    FoundEntry found;
    const std::string short_name = oem_upper_text(name, code_page());
    LongNameReader long_names;
    walk_directory(v, image, first_cluster, [&](const uint8_t* entries, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            const uint8_t* e = entries + i * entry_bytes;
            const uint8_t attribute = e[entry_attribute];
            // A free first byte marks the end of the entries in use, so the walk stops here as it
            // does after a match.
            if (e[0] == free_entry) {
                return false;
            }
            // A deleted part must not get through: its first byte E5h would read as a last-part
            // flag with number 5 and start a false run. This test also has to precede the volume
            // test, since the long-name attribute 0Fh contains the volume bit.
            if (e[0] != deleted_entry && (attribute & 0x3F) == attr_long_name) {
                long_names.take_part(e);
                continue;
            }
            if (e[0] == deleted_entry || (attribute & attr_volume) != 0) {
                long_names.reset();
                continue;
            }
            // Called for each ordinary entry, even one whose short name matches, because it also
            // ends the run of parts.
            const std::string long_name = long_names.name_for(e);
            if ((!short_name.empty() && same_ignoring_case(typed_short_name(e), short_name)) ||
                (!long_name.empty() && same_ignoring_case(long_name, name))) {
                const bool directory = (attribute & attr_directory) != 0;
                found.kind = directory ? PathLookup::directory : PathLookup::file;
                found.cluster = directory ? first_cluster_of(v, e) : 0;
                return false;
            }
        }
        return true;
    });
    return found;
}

bool find_directory(const FatVolume& v, ImageReader& image, const DosPath& path,
                    uint32_t& first_cluster, std::string& reason) {
    const auto look = [&](uint32_t at, const std::string& name, uint32_t& next) {
        const FoundEntry found = find_entry(v, image, at, name);
        // Written whatever the kind: a file or a miss leaves 0 here, so the kind has to be looked
        // at first.
        next = found.cluster;
        return found.kind;
    };
    return walk_places(path, root_directory, look, first_cluster, reason);
}

} // namespace dos::host
