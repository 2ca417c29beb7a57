// The floppy images recorded sector by sector: the ImageDisk and Teledisk
// parsers, Teledisk's advanced compression and the layout of the sectors
// into a raw image, whose FAT volume and root directory are then read.
//
// The input's first byte says what the rest is: bits 0-1 0 an ImageDisk
// image, 1 a Teledisk image, 2 a stream of the advanced compression alone;
// bit 7 set makes a Teledisk header's check right before it is read, so
// that what follows the header is reached. A parser either gives sectors
// or a refusal that is one plain line; a laid-out image is never larger
// than its limit and no read of it past its size succeeds.
#include "dos/host/drives/directory_snapshot.h"
#include "dos/host/drives/sector_image.h"
#include "dos/host/fat/fat_directory.h"
#include "dos/host/fat/partition_table.h"
#include "dos/host/imagedisk/imagedisk.h"
#include "dos/host/teledisk/lzhuf.h"
#include "dos/host/teledisk/teledisk.h"
#include "fuzz/fuzz_checks.h"

#include <array>
#include <cstdint>
#include <vector>

namespace {

using namespace dos::host;
using fuzzcheck::require;

// The check of a Teledisk header (CRC-16, polynomial A097h) made right.
void seal_teledisk(std::vector<uint8_t>& bytes) {
    if (bytes.size() < 12) {
        return;
    }
    uint16_t crc = 0;
    for (std::size_t i = 0; i < 10; ++i) {
        crc ^= static_cast<uint16_t>(bytes[i] << 8);
        for (int k = 0; k < 8; ++k) {
            crc = static_cast<uint16_t>((crc & 0x8000) != 0 ? crc << 1 ^ 0xA097 : crc << 1);
        }
    }
    bytes[10] = static_cast<uint8_t>(crc);
    bytes[11] = static_cast<uint8_t>(crc >> 8);
}

void read_laid_out(const std::vector<RecordedSector>& sectors) {
    const char* refusal = nullptr;
    const std::unique_ptr<ImageReader> disk = lay_out_sectors(sectors, refusal);
    require((disk == nullptr) == (refusal != nullptr), "a disk or a refusal");
    if (disk == nullptr) {
        fuzzcheck::require_plain_line(refusal);
        return;
    }
    require(disk->size() <= largest_sector_image, "no image past the limit");
    std::array<uint8_t, 512> buffer{};
    require(!disk->read(disk->size(), buffer.data(), 1), "no read past the disk");
    const VolumeLookup found = look_for_fat_volume(*disk);
    if (found.volume) {
        DirectorySnapshot snapshot;
        read_root_directory(*found.volume, *disk, snapshot);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 1) {
        return -1;
    }
    std::vector<uint8_t> bytes(data + 1, data + size);
    const unsigned kind = data[0] & 3;
    if (kind == 2) {
        std::vector<uint8_t> out;
        lzhuf::expand(bytes.data(), bytes.size(), out, 1 << 20);
        require(out.size() <= 1 << 20, "no expansion past the limit");
        return 0;
    }
    if (kind == 1 && (data[0] & 0x80) != 0) {
        seal_teledisk(bytes);
    }
    std::vector<RecordedSector> sectors;
    const char* refusal = nullptr;
    const bool parsed = kind == 0 ? parse_imagedisk(bytes.data(), bytes.size(), sectors, refusal)
                                  : parse_teledisk(bytes.data(), bytes.size(), sectors, refusal);
    require(parsed == (refusal == nullptr), "sectors or a refusal");
    if (!parsed) {
        fuzzcheck::require_plain_line(refusal);
        return 0;
    }
    for (const RecordedSector& s : sectors) {
        require(s.bytes.empty() || s.bytes.size() == s.size, "a sector's data is the sector");
        require(s.size >= 128 && s.size <= 8192, "sectors of 128 bytes to 8 KiB");
    }
    read_laid_out(sectors);
    return 0;
}
