// The header of a CHD file, version 5: 124 big-endian bytes at byte 0
// giving the codecs, the logical size, the map, the metadata, the hunk and
// unit sizes and the SHA-1s (the file's own, and its parent's).
#pragma once

#include "dos/host/drives/image_reader.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace dos::host::chd {

inline constexpr std::size_t header_bytes = 124;
inline constexpr uint32_t largest_hunk = uint32_t{1} << 20;

using Sha1 = std::array<uint8_t, 20>;

struct Header {
    std::array<uint32_t, 4> codecs{}; // four-letter tags, 0 where none
    uint64_t logical_bytes = 0;
    uint64_t map_offset = 0;
    uint64_t metadata_offset = 0;
    uint32_t hunk_bytes = 0;
    uint32_t unit_bytes = 0;
    uint32_t hunk_count = 0;
    Sha1 sha1{};        // of the data and the metadata
    Sha1 parent_sha1{}; // all zero without a parent
    bool compressed() const { return codecs[0] != 0; }
    bool has_parent() const;
};

// "MComprHD" at byte 0.
bool recognises_chd(ImageReader& file);

// The header of file, checked (version 5, a hunk size from 1 byte to
// 1 MiB, units that divide it, a map inside the file, a hunk count that
// fits), or nullopt with the one-line refusal in why.
std::optional<Header> read_header(ImageReader& file, std::string& why);

// Only the SHA-1 at byte 84 of a version 5 CHD file, for
// finding a parent; nullopt when file is no such CHD.
std::optional<Sha1> read_sha1(ImageReader& file);

// Forty lower-case hexadecimal digits.
std::string sha1_text(const Sha1& sha1);

// A codec's four-letter tag as text ("lzma").
std::string tag_text(uint32_t tag);

} // namespace dos::host::chd
