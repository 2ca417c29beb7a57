// ZIP archives written by hand for the ZIP tests, as APPNOTE.TXT lays them
// out, with what the real tools seldom make: DOS as the maker, code-page
// names and DOS attributes, a central directory in another order than the
// members, a program before the archive, Zip64 end records.
#pragma once

#include "tests/dos/host/members/archive_image.h"

#include <zlib.h>

#include <string>
#include <vector>

namespace zip_test {

using archive_test::le;

struct Entry {
    Entry(std::string name_bytes, uint8_t maker = 0, uint8_t dos_attributes = 0x20,
          uint16_t bits = 0, std::string extra_fields = "")
        : name(std::move(name_bytes)), system(maker), attributes(dos_attributes), flags(bits),
          extra(std::move(extra_fields)) {}
    std::string name;   // the bytes stored
    uint8_t system;     // the maker's system: 0 MS-DOS, 3 Unix, 10 NTFS
    uint8_t attributes; // the external attributes' low byte
    uint16_t flags;
    std::string extra;
};

struct Layout {
    bool reversed = false; // the central directory runs opposite to the members
    std::string prefix;    // bytes before the archive, offsets not moved
    bool zip64 = false;    // Zip64 end record and locator, the end record's fields (disk
                           // numbers too) all FFh
};

inline std::string unicode_path(const std::string& stored, const std::string& utf8,
                                uint32_t crc_change = 0) {
    const uint32_t crc =
        crc32(0, reinterpret_cast<const Bytef*>(stored.data()), static_cast<uInt>(stored.size()));
    const std::string data = "\x01" + le(crc ^ crc_change, 4) + utf8;
    return le(0x7075, 2) + le(data.size(), 2) + data;
}

inline std::string zip(const std::vector<Entry>& entries, const Layout& layout = {}) {
    std::string out;
    std::vector<uint64_t> offsets;
    for (const Entry& e : entries) {
        offsets.push_back(out.size());
        out += "PK\x03\x04" + le(20, 2) + le(e.flags, 2) + le(0, 2) + le(0x5000, 2) +
               le(0x5A21, 2) + le(0, 12) + le(e.name.size(), 2) + le(0, 2) + e.name;
    }
    const uint64_t directory = out.size();
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const std::size_t i = layout.reversed ? entries.size() - 1 - k : k;
        const Entry& e = entries[i];
        out += "PK\x01\x02" + std::string(1, '\x14') + static_cast<char>(e.system) + le(20, 2) +
               le(e.flags, 2) + le(0, 2) + le(0x5000, 2) + le(0x5A21, 2) + le(0, 12) +
               le(e.name.size(), 2) + le(e.extra.size(), 2) + le(0, 6) + le(e.attributes, 4) +
               le(offsets[i], 4) + e.name + e.extra;
    }
    const uint64_t size = out.size() - directory;
    if (layout.zip64) {
        const uint64_t at = out.size();
        out += "PK\x06\x06" + le(44, 8) + le(45, 2) + le(45, 2) + le(0, 8) + le(entries.size(), 8) +
               le(entries.size(), 8) + le(size, 8) + le(directory, 8);
        out += "PK\x06\x07" + le(0, 4) + le(at, 8) + le(1, 4);
        out += "PK\x05\x06" + le(0xFFFFFFFF, 4) + le(0xFFFF, 2) + le(0xFFFF, 2) +
               le(0xFFFFFFFF, 4) + le(0xFFFFFFFF, 4) + le(0, 2);
    } else {
        out += "PK\x05\x06" + le(0, 4) + le(entries.size(), 2) + le(entries.size(), 2) +
               le(size, 4) + le(directory, 4) + le(0, 2);
    }
    return layout.prefix + out;
}

} // namespace zip_test
