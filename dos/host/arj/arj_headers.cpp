/*
 * Walks a chain of ARJ headers, checking each one before its fields are used. read_header checks
 * one header and finds where its data starts; read_arj_members passes the archive's own header,
 * then takes members from the later ones, jumping over their data. arj_main_header is a cheaper
 * test that reads five bytes and computes no CRC.
 */
#include "dos/host/arj/arj_headers.h"

#include "dos/fcb.h"
#include "dos/host/drives/byte_order.h"

#include <cstring>
#include <zlib.h>

namespace dos::host {

namespace {

constexpr std::size_t longest_basic_header = 2600;
constexpr std::size_t fixed_part = 30; // the basic header's fields before the name
constexpr uint8_t extfile_flag = 0x08; // the member goes on from the volume before
constexpr uint8_t directory_type = 3;
constexpr uint8_t label_type = 4;

// One header read from at: its basic header and where what follows it
// (the member's data) begins.
struct Header {
    uint8_t basic[longest_basic_header];
    std::size_t size = 0; // 0: the end of the archive
    uint64_t next = 0;
};

enum class HeaderRead : uint8_t { read, end, damaged };

HeaderRead read_header(ImageReader& image, uint64_t at, Header& h) {
    uint8_t start[4];
    if (!image.read(at, start, 4) || start[0] != 0x60 || start[1] != 0xEA) {
        return HeaderRead::damaged;
    }
    h.size = get_le16(start + 2);
    if (h.size == 0) {
        return HeaderRead::end;
    }
    uint8_t crc[4];
    // The size is bounded first, since the read fills the fixed buffer h.basic. Byte 0 is the
    // name's offset and must leave at least one byte for it.
    if (h.size < fixed_part || h.size > longest_basic_header ||
        !image.read(at + 4, h.basic, h.size) || !image.read(at + 4 + h.size, crc, 4) ||
        get_le32(crc) != crc32(0, h.basic, static_cast<uInt>(h.size)) || h.basic[0] < fixed_part ||
        h.basic[0] >= h.size) {
        return HeaderRead::damaged;
    }
    // A 46-byte basic header at 0 gives 0 + 4 + 46 + 4 = 54; with no extended headers, the zero
    // length moves next to 56.
    uint64_t next = at + 4 + h.size + 4;
    for (;;) { // the extended headers
        uint8_t length[2];
        if (!image.read(next, length, 2)) {
            return HeaderRead::damaged;
        }
        next += 2;
        if (get_le16(length) == 0) {
            break;
        }
        next += get_le16(length) + 4u;
    }
    h.next = next;
    return HeaderRead::read;
}

// Systems whose paths use "\" and whose file access mode is DOS's
// attributes: MS-DOS, OS/2, Windows 95, Windows NT.
bool dos_host(uint8_t system) {
    return system == 0 || system == 5 || system == 10 || system == 11;
}

} // namespace

bool arj_main_header(ImageReader& image) {
    uint8_t start[5];
    if (!image.read(0, start, 5) || start[0] != 0x60 || start[1] != 0xEA) {
        return false;
    }
    const std::size_t size = get_le16(start + 2);
    return size >= fixed_part && size <= longest_basic_header && start[4] >= fixed_part &&
           start[4] < size;
}

const char* read_arj_members(ImageReader& image, std::deque<std::string>& names, MemberList& list) {
    Header h;
    if (read_header(image, 0, h) != HeaderRead::read) {
        return "the ARJ archive's main header is damaged";
    }
    // The loop has no step of its own, so its body must set at. End and damage both stop it,
    // keeping the members listed so far.
    for (uint64_t at = h.next; read_header(image, at, h) == HeaderRead::read;) {
        const uint8_t* b = h.basic;
        if (list.members().empty() && (b[4] & extfile_flag) != 0) {
            return "a later part of a multi-volume ARJ archive, which is not read";
        }
        const auto* name = reinterpret_cast<const char*>(b + b[0]);
        const std::size_t room = h.size - b[0];
        const auto* nul = static_cast<const char*>(std::memchr(name, 0, room));
        // Copied, because the next read_header overwrites h.basic; without a NUL the name runs to
        // the header's end.
        names.emplace_back(name, nul == nullptr ? room : static_cast<std::size_t>(nul - name));
        const bool dos = dos_host(b[3]);
        // Other systems' modes count as 0, leaving byte 6 alone to mark a directory.
        const uint8_t mode = dos ? b[26] : 0;
        if (b[6] != label_type) {
            Member m;
            m.path = names.back();
            m.directory = b[6] == directory_type || (mode & attr_directory) != 0;
            m.attribute = mode & (attr_read_only | attr_hidden | attr_system | attr_archive);
            m.time = get_le16(b + 8);
            m.date = get_le16(b + 10);
            m.size = get_le32(b + 16);
            list.add(m, {false, dos});
        }
        // Labels come here too: their data is passed over though they are not listed.
        at = h.next + get_le32(b + 12);
    }
    return nullptr;
}

} // namespace dos::host
