// The volume descriptors of a CD: from sector 16 on, each in a 2048-byte
// sector of its own, a type byte and the standard identifier ("CD001" at
// byte 1 on ISO 9660 discs, "CDROM" at byte 9 on High Sierra ones), up to
// the set terminator. The drive reads the primary descriptor's directories.
#pragma once

#include "dos/host/drives/image_reader.h"

#include <cstdint>

namespace dos::host {

inline constexpr uint64_t cd_sector = 2048;
inline constexpr uint64_t first_descriptor_sector = 16;

enum class CdFormat : uint8_t { none, iso9660, high_sierra };

// Which standard the descriptor in sector (2048 bytes) follows, if any.
CdFormat descriptor_format(const uint8_t* sector);

// Where the volume's root directory lies, in sectors of 2048 bytes.
struct CdDirectory {
    uint64_t sector = 0;
    uint64_t bytes = 0;
};

struct CdVolume {
    CdFormat format = CdFormat::iso9660;
    CdDirectory root;
    // The volume's size in sectors, as its descriptor gives it; 0 where it
    // gives none past its descriptors.
    uint64_t sectors = 0;
};

// The sectors of a volume of volume_sectors sectors (0: as many as the
// image holds) within image: what a directory of it is read from, so that
// no directory reads past the volume's end.
class VolumeSectors : public ImageReader {
  public:
    // image stays the caller's and must outlive the reader.
    VolumeSectors(ImageReader& image, uint64_t volume_sectors);
    uint64_t size() const override { return size_; }
    bool read(uint64_t offset, uint8_t* out, std::size_t length) override {
        return offset <= size_ && length <= size_ - offset && image_.read(offset, out, length);
    }

  private:
    ImageReader& image_;
    uint64_t size_;
};

enum class CdFault : uint8_t {
    none,
    ends_before_descriptors, // the image ends before a primary descriptor or the terminator
    no_primary,              // the set ends without a primary descriptor
    root_past_end,           // the root directory starts past the end of the image
};

// What the fault says, for a message to the user.
const char* cd_fault_text(CdFault fault);

struct CdVolumeLookup {
    CdVolume volume;
    CdFault fault = CdFault::none;
};

// The primary (or High Sierra standard) descriptor of sectors, a view of
// 2048-byte sectors; each descriptor sector is read once, in order.
CdVolumeLookup find_cd_volume(ImageReader& sectors);

} // namespace dos::host
