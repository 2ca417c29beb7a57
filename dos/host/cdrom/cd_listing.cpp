/*
 * Builds a DOS listing from a CD directory's records. The walk hands each record to a lambda that
 * keeps one OpenFile between calls: a record either opens a file, adding an entry if it is listed,
 * or goes on with the one already open.
 */
#include "dos/host/cdrom/cd_listing.h"

#include "dos/fcb.h"
#include "dos/host/cdrom/cd_name.h"
#include "dos/host/drives/byte_order.h"

#include <algorithm>

namespace dos::host {

namespace {

bool listed(uint8_t flags) {
    return (flags & (cd_hidden | cd_directory | cd_associated)) == 0;
}

// The file whose records are being read: its first record decides whether
// it is listed; its extents' lengths add up.
struct OpenFile {
    bool open = false;
    bool listed = false;
    uint64_t bytes = 0;
};

// The file being read is the last entry of out.
void put_size(DirectorySnapshot& out, uint64_t bytes) {
    // A DOS size has 32 bits, so a larger sum is held at FFFFFFFFh instead of wrapping to a small
    // one.
    put_le32(out.last_details().size, static_cast<uint32_t>(std::min<uint64_t>(bytes, UINT32_MAX)));
}

} // namespace

void dos_date_time(const uint8_t* date, uint8_t* dos_date, uint8_t* dos_time) {
    const unsigned year = date[0];
    const unsigned month = date[1];
    const unsigned day = date[2];
    const bool valid = year >= 80 && year - 80 <= 127 && month >= 1 && month <= 12 && day >= 1 &&
                       day <= 31 && date[3] < 24 && date[4] < 60 && date[5] < 60;
    // Seven bits hold the years from 1980, hence the limit of 127. 24 December 1995 gives 15 << 9
    // | 12 << 5 | 24 = 1F98h.
    put_le16(dos_date, valid ? static_cast<uint16_t>((year - 80) << 9 | month << 5 | day) : 0);
    // Seconds are halved to fit five bits: 13:45:30 gives 13 << 11 | 45 << 5 | 15 = 6DAFh.
    put_le16(dos_time,
             valid ? static_cast<uint16_t>(date[3] << 11 | date[4] << 5 | date[5] / 2) : 0);
}

void read_cd_directory(ImageReader& sectors, CdFormat format, const CdDirectory& directory,
                       DirectorySnapshot& out) {
    OpenFile file;
    walk_cd_directory(sectors, format, directory, [&](const CdRecord& r) {
        if (!file.open) {
            if (dot_record(r.identifier)) {
                return true;
            }
            // An unlisted file is opened too, so that its further extents are not taken for new
            // files.
            file = {true, listed(r.flags), 0};
            if (file.listed) {
                SnapshotEntry& e = out.add();
                cd_dos_name(r.identifier, e.name);
                e.attribute = attr_read_only;
                EntryDetails& d = out.last_details();
                dos_date_time(r.date, d.date, d.time);
            }
        }
        file.bytes += r.data.bytes;
        if (file.listed) {
            put_size(out, file.bytes);
        }
        file.open = (r.flags & cd_more_extents) != 0;
        return true;
    });
}

} // namespace dos::host
