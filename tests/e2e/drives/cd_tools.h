// Helpers of the end-to-end tests over CD images: isoinfo's view of an
// image's directories as the listing lines a DOS CD drive gives them, raw
// 2352- and 2336-byte images made from an ISO, and cue sheets for them.
#pragma once

#include "tests/e2e/fat_tools.h"

#include <cstdint>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace cd_tools {

// One record as isoinfo -l shows it.
struct ShownRecord {
    std::string identifier;
    unsigned flags;
    uint64_t extent;
};

// Every directory of the image as isoinfo -l lists it ("/", "/SUB/INNER/"),
// its records in stored order ("." and ".." among them).
inline std::map<std::string, std::vector<ShownRecord>> isoinfo_directories(const std::string& iso) {
    std::stringstream out(fat_tools::tool({"isoinfo", "-l", "-i", iso}));
    std::map<std::string, std::vector<ShownRecord>> directories;
    std::vector<ShownRecord>* current = nullptr;
    static const std::regex heading("^Directory listing of (/.*)$");
    // A flags byte from 80h is shown sign-extended and cut: "FFFF ".
    static const std::regex record("^.*\\[ *([0-9]+) ([0-9a-f]{2}\\] |FFFF) (.*) $");
    for (std::string line; std::getline(out, line);) {
        std::smatch m;
        if (std::regex_match(line, m, heading)) {
            current = &directories[m[1]];
        } else if (current != nullptr && std::regex_match(line, m, record)) {
            const unsigned flags =
                m[2] == "FFFF" ? 0x80 : static_cast<unsigned>(std::stoul(m[2], nullptr, 16));
            current->push_back({m[3], flags, std::stoull(m[1])});
        }
    }
    return directories;
}

// The byte offset of each record of the directory whose extent is given
// (its size from its "." record), in stored order.
inline std::vector<uint64_t> record_offsets(const std::string& iso, uint64_t extent) {
    const std::string first = fat_tools::read_bytes(iso, extent * 2048, 2048);
    const uint64_t size = fat_tools::le(first, 10, 4);
    const std::string bytes = fat_tools::read_bytes(iso, extent * 2048, size);
    std::vector<uint64_t> offsets;
    for (std::size_t sector = 0; sector < bytes.size(); sector += 2048) {
        for (std::size_t at = sector; at < sector + 2048 && at < bytes.size();) {
            const auto length = static_cast<uint8_t>(bytes[at]);
            if (length == 0) {
                break;
            }
            offsets.push_back(extent * 2048 + at);
            at += length;
        }
    }
    return offsets;
}

inline char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The 8+3 name of an identifier: cut at ";", a trailing "." dropped, up to
// 8 characters before the first "." and 3 after it (to the next "."),
// ASCII letters upper-cased; as the 11 blank-padded bytes.
inline std::string dos_name(std::string identifier) {
    identifier = identifier.substr(0, identifier.find(';'));
    if (!identifier.empty() && identifier.back() == '.') {
        identifier.pop_back();
    }
    const std::size_t dot = identifier.find('.');
    std::string base = identifier.substr(0, dot).substr(0, 8);
    std::string extension;
    if (dot != std::string::npos) {
        extension = identifier.substr(dot + 1);
        extension = extension.substr(0, extension.find('.')).substr(0, 3);
    }
    std::string name = base + std::string(8 - base.size(), ' ') + extension +
                       std::string(3 - extension.size(), ' ');
    for (char& c : name) {
        c = upper(c);
    }
    return name;
}

// The listing lines of a directory's records: no ".", "..", directories,
// hidden or associated records; a file of several extents once.
inline std::string listing_of(const std::vector<ShownRecord>& records) {
    std::string lines;
    bool continued = false;
    for (const ShownRecord& r : records) {
        const bool dot = r.identifier == "." || r.identifier == "..";
        if (!continued && !dot && (r.flags & 0x07) == 0) {
            const std::string name = dos_name(r.identifier);
            const std::string line = name.substr(0, 8) + " " + name.substr(8);
            lines += line.substr(0, line.find('$')) + "\r\n";
        }
        continued = (r.flags & 0x80) != 0;
    }
    return lines;
}

// How a raw image holds each 2048-byte sector of the ISO.
enum class RawKind { mode1_2352, mode2_2352, mode2_2336 };

inline uint8_t bcd(unsigned v) {
    return static_cast<uint8_t>((v / 10) << 4 | v % 10);
}

// The sectors of iso as raw sectors: sync bytes and header (the address in
// BCD from 00:02:00, the mode) for 2352-byte ones, the mode 2 subheader,
// then the data; the error-correction bytes are left zero.
inline std::string raw_sectors(const std::string& iso, RawKind kind) {
    std::string out;
    const std::size_t sectors = iso.size() / 2048;
    for (std::size_t n = 0; n < sectors; ++n) {
        std::string sector;
        if (kind != RawKind::mode2_2336) {
            sector = std::string("\x00", 1) + std::string(10, '\xFF') + std::string("\x00", 1);
            const unsigned frame = static_cast<unsigned>(n) + 150;
            sector += static_cast<char>(bcd(frame / 75 / 60));
            sector += static_cast<char>(bcd(frame / 75 % 60));
            sector += static_cast<char>(bcd(frame % 75));
            sector += kind == RawKind::mode1_2352 ? '\x01' : '\x02';
        }
        if (kind != RawKind::mode1_2352) {
            sector += std::string(8, '\0'); // subheader: file, channel, submode 0 (form 1)
        }
        sector += iso.substr(n * 2048, 2048);
        sector.resize(kind == RawKind::mode2_2336 ? 2336 : 2352, '\0');
        out += sector;
    }
    return out;
}

inline void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline const char* cue_mode(RawKind kind) {
    switch (kind) {
    case RawKind::mode1_2352:
        return "MODE1/2352";
    case RawKind::mode2_2352:
        return "MODE2/2352";
    case RawKind::mode2_2336:
        break;
    }
    return "MODE2/2336";
}

} // namespace cd_tools
