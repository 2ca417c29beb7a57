// Disk images held in memory for the FAT tests: a sparse image, boot
// sectors of a given geometry, MBR entries, a volume with FAT entries put
// where wanted, and directory entries.
#pragma once

#include "dos/host/drives/byte_order.h"
#include "dos/host/drives/directory_snapshot.h"
#include "dos/host/drives/image_reader.h"
#include "dos/host/fat/fat_volume.h"

#include <array>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace fat_test {

using namespace dos::host;

// An image of any size that holds zeros except where bytes were put.
class SparseImage : public ImageReader {
  public:
    explicit SparseImage(uint64_t size) : size_(size) {}
    uint64_t size() const override { return size_; }
    bool read(uint64_t offset, uint8_t* out, std::size_t length) override {
        // The offset is compared first so that the subtraction cannot wrap, and no sum is formed
        // that could overflow. A failed read leaves out untouched; reading nothing at the very end
        // succeeds.
        if (offset > size_ || length > size_ - offset) {
            return false;
        }
        for (std::size_t i = 0; i < length; ++i) {
            // Looking up with find keeps a read from adding blocks to the map.
            const auto block = blocks_.find((offset + i) / block_size);
            out[i] = block == blocks_.end() ? 0 : block->second[(offset + i) % block_size];
        }
        return true;
    }
    // The size is not checked here: bytes put past it are stored, but read refuses to return them.
    // A block touched for the first time starts as zeros, since the map value-initializes it.
    void put(uint64_t offset, const void* bytes, std::size_t length) {
        const auto* b = static_cast<const uint8_t*>(bytes);
        for (std::size_t i = 0; i < length; ++i) {
            blocks_[(offset + i) / block_size][(offset + i) % block_size] = b[i];
        }
    }
    void put8(uint64_t offset, uint8_t v) { put(offset, &v, 1); }
    void put_le16(uint64_t offset, uint16_t v) {
        uint8_t b[2];
        // The qualified name is needed because the member of the same name hides the free
        // function.
        dos::host::put_le16(b, v);
        put(offset, b, 2);
    }
    void put_le32(uint64_t offset, uint32_t v) {
        uint8_t b[4];
        dos::host::put_le32(b, v);
        put(offset, b, 4);
    }

  private:
    static constexpr uint64_t block_size = 512;
    uint64_t size_;
    // Blocks by number, offset / 512, holding just those that were written to. Large images
    // therefore cost little memory.
    std::map<uint64_t, std::array<uint8_t, block_size>> blocks_;
};

struct Geometry {
    uint16_t bytes_per_sector = 512;
    uint8_t sectors_per_cluster = 1;
    uint16_t reserved = 1;
    uint8_t fats = 2;
    uint16_t root_entries = 224;
    uint32_t total = 2880;
    uint32_t fat_sectors = 9;
    uint32_t root_cluster = 2;
    bool big_fields = false; // total and FAT size in the 32-bit fields
    uint8_t media = 0xF0;

    uint32_t root_sectors() const {
        // Rounded up to whole sectors: 224 entries take 7168 bytes, and (7168 + 511) / 512 = 14.
        return (root_entries * 32u + bytes_per_sector - 1) / bytes_per_sector;
    }
    // For the default geometry this is 1 + 2 * 9 + 14 = 33 sectors, which leaves 2880 - 33 = 2847
    // for clusters.
    uint32_t before_data() const { return reserved + fats * fat_sectors + root_sectors(); }
    uint64_t bytes() const { return static_cast<uint64_t>(total) * bytes_per_sector; }
};

// A floppy-sized FAT12 volume: 2847 clusters.
inline const Geometry floppy{};

// A volume of exactly clusters clusters of one sector.
inline Geometry with_clusters(uint32_t clusters) {
    Geometry g;
    g.fat_sectors = 1024;
    g.root_entries = 512;
    // The total is set after the FAT and root sizes because before_data() depends on both. It
    // comes to 1 + 2048 + 32 = 2081 sectors plus the clusters.
    g.total = g.before_data() + clusters;
    g.big_fields = true;
    return g;
}

inline void write_boot_sector(SparseImage& image, uint64_t start, const Geometry& g) {
    image.put(start, "\xEB\x3C\x90MSWIN4.1", 11);
    image.put_le16(start + 11, g.bytes_per_sector);
    image.put8(start + 13, g.sectors_per_cluster);
    image.put_le16(start + 14, g.reserved);
    image.put8(start + 16, g.fats);
    image.put_le16(start + 17, g.root_entries);
    image.put8(start + 21, g.media);
    // The 16-bit fields are left as they are, zero in a fresh image, which is what sends a reader
    // to the 32-bit ones. Without big_fields a total above 65535 would be cut: 70000 would be
    // stored as 4464.
    if (g.big_fields) {
        image.put_le32(start + 32, g.total);
        image.put_le32(start + 36, g.fat_sectors);
    } else {
        image.put_le16(start + 19, static_cast<uint16_t>(g.total));
        image.put_le16(start + 22, static_cast<uint16_t>(g.fat_sectors));
    }
    image.put_le32(start + 44, g.root_cluster);
    image.put_le16(start + 510, 0xAA55);
}

inline void write_partition(SparseImage& image, int slot, uint8_t type, uint32_t first,
                            uint32_t count) {
    // Same layout as in any partition record, but for sector 0 alone.
    const uint64_t at = 446 + 16 * static_cast<uint64_t>(slot);
    image.put8(at + 4, type);
    image.put_le32(at + 8, first);
    image.put_le32(at + 12, count);
    image.put_le16(510, 0xAA55);
}

// A volume and its image, with FAT entries and clusters put where wanted.
struct TestVolume {
    // The boot sector has to be in the image before the lookup, which takes the volume's type and
    // offsets from it.
    explicit TestVolume(const Geometry& g) : geometry(g), image(g.bytes()) {
        write_boot_sector(image, 0, g);
        volume = find_fat_volume(image).value();
    }
    // Changes the FAT at fat_offset and no further copy. The value is not masked, so for FAT12 it
    // must fit 12 bits or it spills into the neighbouring entry.
    void set_fat(uint32_t cluster, uint32_t value) {
        switch (volume.type) {
        case FatType::fat12: {
            // An entry takes one and a half bytes, so cluster 5 starts at byte 5 + 2 = 7.
            const uint64_t at = volume.fat_offset + cluster + cluster / 2;
            uint8_t b[2];
            image.read(at, b, 2);
            uint16_t word = get_le16(b);
            // An even cluster has the low 12 bits of the word and an odd one the high 12; the
            // other four belong to a neighbour and are kept. Value ABCh for cluster 5 gives ABC0h
            // plus the old low nibble.
            word = cluster % 2 == 0 ? static_cast<uint16_t>((word & 0xF000) | value)
                                    : static_cast<uint16_t>((word & 0x000F) | value << 4);
            image.put_le16(at, word);
            break;
        }
        case FatType::fat16:
            image.put_le16(volume.fat_offset + cluster * 2, static_cast<uint16_t>(value));
            break;
        case FatType::fat32:
            image.put_le32(volume.fat_offset + cluster * 4, value);
            break;
        }
    }
    uint64_t cluster_offset(uint32_t cluster) const {
        // The data area starts with cluster 2, so cluster 5 lies three clusters in. A number below
        // 2 would wrap.
        return volume.data_offset + (cluster - 2) * volume.cluster_bytes();
    }

    Geometry geometry;
    SparseImage image;
    FatVolume volume{};
};

// A 32-byte directory entry.
inline std::array<uint8_t, 32> dir_entry(const char* name11, uint8_t attribute, uint32_t size = 0,
                                         uint16_t cluster = 0, uint16_t time = 0,
                                         uint16_t date = 0) {
    std::array<uint8_t, 32> e{};
    // The name must supply 11 characters, padded with spaces and without a dot, as in a directory
    // on disk.
    std::memcpy(e.data(), name11, 11);
    e[11] = attribute;
    put_le16(e.data() + 22, time);
    put_le16(e.data() + 24, date);
    put_le16(e.data() + 26, cluster);
    put_le32(e.data() + 28, size);
    return e;
}

inline std::vector<std::string> names_in(const DirectorySnapshot& s) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Names keep their padding, and the length of 11 is given because no terminator is relied
        // on.
        names.emplace_back(s[i].name, s[i].name + 11);
    }
    return names;
}

} // namespace fat_test
