#include "dos/host/cdrom/cd_records.h"

#include "dos/host/drives/byte_order.h"

#include <algorithm>
#include <vector>

namespace dos::host {

namespace {

constexpr std::size_t smallest_record = 34;
constexpr std::size_t identifier_at = 33;
constexpr std::size_t identifier_length_at = 32;
// Directories are read this many sectors at a time.
constexpr uint64_t read_sectors = 32;

// High Sierra keeps the flags in byte 24, before a shorter date.
std::size_t flags_at(CdFormat format) {
    return format == CdFormat::high_sierra ? 24 : 25;
}

} // namespace

bool take_sector_records(const uint8_t* data, std::size_t length, CdFormat format,
                         const CdRecordTaker& take) {
    std::size_t at = 0;
    while (at < length && data[at] != 0) {
        const std::size_t record_length = data[at];
        if (record_length < smallest_record || record_length > length - at) {
            return false;
        }
        const uint8_t* r = data + at;
        const std::size_t identifier_length = r[identifier_length_at];
        if (identifier_length == 0 || identifier_at + identifier_length > record_length) {
            return false;
        }
        const CdRecord record{
            r[flags_at(format)],
            {uint64_t{get_le32(r + 2)} + r[1], get_le32(r + 10)},
            r + 18,
            {reinterpret_cast<const char*>(r + identifier_at), identifier_length},
        };
        if (!take(record)) {
            return false;
        }
        at += record_length;
    }
    return true;
}

void walk_cd_directory(ImageReader& sectors, CdFormat format, const CdDirectory& directory,
                       const CdRecordTaker& take) {
    const uint64_t image_sectors = sectors.size() / cd_sector;
    if (directory.sector >= image_sectors) {
        return;
    }
    // As much of the directory as the image holds: a size past the image's
    // end reads to that end, and never wraps.
    const uint64_t held = (image_sectors - directory.sector) * cd_sector;
    const uint64_t bytes = std::min(directory.bytes, held);
    // A "." record past the first begins another directory: one whose size
    // runs on over those after it ends there.
    bool first = true;
    const CdRecordTaker own_records = [&](const CdRecord& r) {
        const bool another = !first && r.identifier == std::string_view("\0", 1);
        first = false;
        return !another && take(r);
    };
    std::vector<uint8_t> buffer(static_cast<std::size_t>(read_sectors * cd_sector));
    for (uint64_t done = 0; done < bytes;) {
        const uint64_t piece = std::min<uint64_t>(buffer.size(), bytes - done);
        const uint64_t whole = (piece + cd_sector - 1) / cd_sector * cd_sector;
        if (!sectors.read(directory.sector * cd_sector + done, buffer.data(),
                          static_cast<std::size_t>(whole))) {
            return;
        }
        for (uint64_t s = 0; s < piece; s += cd_sector) {
            const std::size_t length = static_cast<std::size_t>(std::min(cd_sector, piece - s));
            if (!take_sector_records(buffer.data() + s, length, format, own_records)) {
                return;
            }
        }
        done += piece;
    }
}

} // namespace dos::host
