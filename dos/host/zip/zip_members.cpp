/*
 * Walks the central directory's records in order and adds a member to the list for each. Extra
 * fields can replace a record's name or supply its size. The walk ends quietly at the first record
 * that is cut short or lacks the signature, keeping the members already added. Names are views
 * into the directory's bytes, not copies.
 */
#include "dos/host/zip/zip_members.h"

#include "dos/fcb.h"
#include "dos/host/drives/byte_order.h"

#include <cstring>
#include <string_view>
#include <zlib.h>

namespace dos::host {

namespace {

constexpr std::size_t record_bytes = 46;
constexpr uint8_t record_signature[] = {'P', 'K', 1, 2};
constexpr uint16_t utf8_flag = 0x0800;
constexpr uint16_t unicode_path_field = 0x7075;
constexpr uint16_t zip64_field = 0x0001;
constexpr uint32_t all_ones = 0xFFFFFFFF;

// The systems whose external attributes' low byte holds DOS attributes.
bool dos_maker(uint8_t system) {
    return system == 0 || system == 6 || system == 10 || system == 14; // FAT, HPFS, NTFS, VFAT
}

struct Extras {
    std::string_view unicode_path; // empty when there is none that fits
    uint64_t size = 0;             // the Zip64 original size, where the record's is FFFFFFFFh
};

// The fields of extra that change a member: the Unicode path when its
// CRC-32 is that of name, the Zip64 original size when the record has none.
Extras read_extras(const uint8_t* extra, std::size_t length, std::string_view name,
                   bool zip64_size) {
    Extras found;
    for (std::size_t at = 0; at + 4 <= length;) {
        const uint16_t id = get_le16(extra + at);
        const std::size_t size = get_le16(extra + at + 2);
        const uint8_t* data = extra + at + 4;
        // A field that claims more than what is left ends the scan; fields found before it still
        // count.
        if (size > length - at - 4) {
            break;
        }
        // The data is a version byte, the CRC-32 of the plain name, then the path. A CRC that
        // differs means the path was made for another name, so it is ignored.
        if (id == unicode_path_field && size >= 5 && data[0] == 1 &&
            get_le32(data + 1) == crc32(0, reinterpret_cast<const Bytef*>(name.data()),
                                        static_cast<uInt>(name.size()))) {
            found.unicode_path = {reinterpret_cast<const char*>(data + 5), size - 5};
        }
        // The original size comes first in this field only when the record's own size is all ones;
        // otherwise those bytes may hold another value.
        if (id == zip64_field && zip64_size && size >= 8) {
            found.size = get_le64(data);
        }
        at += 4 + size;
    }
    return found;
}

} // namespace

void read_zip_members(const std::vector<uint8_t>& directory, MemberList& list) {
    const uint8_t* bytes = directory.data();
    const std::size_t total = directory.size();
    // The subtraction cannot wrap, because at grows only by lengths already checked against total
    // - at. Each length is at least 46, so the loop always advances.
    for (std::size_t at = 0; total - at >= record_bytes;) {
        const uint8_t* r = bytes + at;
        if (std::memcmp(r, record_signature, 4) != 0) {
            return;
        }
        const std::size_t name_length = get_le16(r + 28);
        const std::size_t extra_length = get_le16(r + 30);
        const std::size_t length = record_bytes + name_length + extra_length + get_le16(r + 32);
        if (length > total - at) {
            return;
        }
        const std::string_view name(reinterpret_cast<const char*>(r + record_bytes), name_length);
        const uint8_t system = r[5];
        const uint32_t stored_size = get_le32(r + 24);
        const Extras extras = read_extras(r + record_bytes + name_length, extra_length, name,
                                          stored_size == all_ones);
        // Other systems give these bits other meanings, so their members get no DOS attributes.
        const uint8_t dos_attributes = dos_maker(system) ? r[38] : 0;

        Member m;
        m.path = extras.unicode_path.empty() ? name : extras.unicode_path;
        // A backslash marks a directory only for DOS makers, as elsewhere it can be an ordinary
        // character in a name.
        m.directory =
            (!name.empty() && (name.back() == '/' || (dos_maker(system) && name.back() == '\\'))) ||
            (dos_attributes & attr_directory) != 0;
        m.attribute = dos_attributes & (attr_read_only | attr_hidden | attr_system | attr_archive);
        m.time = get_le16(r + 12);
        m.date = get_le16(r + 14);
        // Member sizes have 32 bits: a Zip64 size of 5,368,709,120 bytes is capped at FFFFFFFFh
        // rather than cut to its low bits.
        m.size = stored_size != all_ones  ? stored_size
                 : extras.size > all_ones ? all_ones
                                          : static_cast<uint32_t>(extras.size);
        // A path from the Unicode field is UTF-8 even when the record's flag is clear.
        const bool utf8 = (get_le16(r + 8) & utf8_flag) != 0 || !extras.unicode_path.empty();
        list.add(m, {utf8, dos_maker(system)});
        at += length;
    }
}

} // namespace dos::host
