// CHD files of version 5 written by the tests, for the codecs chdman does
// not write (zstd, cdzs) and for hunks made wrong on purpose: the header,
// the metadata entries, the hunks one after another, then a compressed map
// whose 16 kinds all have 4-bit codes (so code n is n), each hunk with its
// length in 24 bits and its CRC-16.
#pragma once

#include "dos/host/chd/chd_crc16.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include <zlib.h>

namespace chd_test {

struct Hunk {
    uint8_t kind;     // 0-3: the header's codec of that index; 4: stored
    std::string kept; // the bytes in the file
    uint16_t crc;     // of the hunk's bytes
};

inline std::string be(uint64_t v, int width) {
    std::string b(static_cast<std::size_t>(width), '\0');
    for (int i = 0; i < width; ++i) {
        b[static_cast<std::size_t>(width - 1 - i)] = static_cast<char>(v >> (8 * i));
    }
    return b;
}

inline uint16_t crc_of(const std::string& bytes) {
    return dos::host::chd::crc16(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

class BitWriter {
  public:
    void put(uint64_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            if (used_ % 8 == 0) {
                bytes_ += '\0';
            }
            if (((value >> i) & 1) != 0) {
                bytes_.back() = static_cast<char>(bytes_.back() | (0x80 >> (used_ % 8)));
            }
            ++used_;
        }
    }
    const std::string& bytes() const { return bytes_; }

  private:
    std::string bytes_;
    std::size_t used_ = 0;
};

struct ChdLayout {
    std::array<std::string, 4> codecs; // four-letter tags, "" for none
    uint32_t hunk_bytes = 4096;
    uint32_t unit_bytes = 512;
    uint64_t logical_bytes = 0;
    std::vector<Hunk> hunks;
    std::vector<std::pair<std::string, std::string>> metadata; // tag, text
};

inline std::string write_chd(const ChdLayout& c) {
    std::string meta;
    const uint64_t meta_at = 124;
    for (std::size_t i = 0; i < c.metadata.size(); ++i) {
        const std::string text = c.metadata[i].second + std::string(1, '\0');
        const uint64_t next =
            i + 1 < c.metadata.size() ? meta_at + meta.size() + 16 + text.size() : 0;
        meta += c.metadata[i].first + be(0x01000000 | text.size(), 4) + be(next, 8) + text;
    }
    const uint64_t first_hunk = meta_at + meta.size();
    std::string hunks;
    BitWriter bits;
    for (int n = 0; n < 16; ++n) {
        bits.put(4, 4); // every kind's code 4 bits long
    }
    for (const Hunk& h : c.hunks) {
        bits.put(h.kind, 4);
    }
    uint16_t map_crc = 0xFFFF;
    for (const Hunk& h : c.hunks) {
        const uint64_t length = h.kind == 4 ? c.hunk_bytes : h.kept.size();
        if (h.kind != 4) {
            bits.put(length, 24);
        }
        bits.put(h.crc, 16);
        const std::string twelve = std::string(1, static_cast<char>(h.kind)) + be(length, 3) +
                                   be(first_hunk + hunks.size(), 6) + be(h.crc, 2);
        map_crc =
            dos::host::chd::crc16(reinterpret_cast<const uint8_t*>(twelve.data()), 12, map_crc);
        hunks += h.kept;
    }
    const uint64_t map_at = first_hunk + hunks.size();
    const std::string map = be(bits.bytes().size(), 4) + be(first_hunk, 6) + be(map_crc, 2) +
                            std::string("\x18\x00\x00\x00", 4) + bits.bytes();
    std::string header = "MComprHD" + be(124, 4) + be(5, 4);
    for (const std::string& tag : c.codecs) {
        header += tag.empty() ? std::string(4, '\0') : tag;
    }
    header += be(c.logical_bytes, 8) + be(map_at, 8) + be(c.metadata.empty() ? 0 : meta_at, 8) +
              be(c.hunk_bytes, 4) + be(c.unit_bytes, 4) + std::string(60, '\0');
    return header + meta + hunks + map;
}

// Raw deflate, as CHD's zlib codecs keep their streams.
inline std::string deflate_raw(const std::string& bytes) {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, bytes.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// A CD codec's hunk of frames: the bitmap of frames whose sync and ECC
// are left out, the sectors' stream's length in 2 bytes, the sectors'
// stream, the subcodes' stream, each made by compress.
template <class Compress>
std::string cd_hunk(const std::string& frames, const std::string& ecc_bitmap, Compress compress) {
    const std::size_t count = frames.size() / 2448;
    std::string sectors;
    std::string subcodes;
    for (std::size_t f = 0; f < count; ++f) {
        sectors += frames.substr(f * 2448, 2352);
        subcodes += frames.substr(f * 2448 + 2352, 96);
    }
    const std::string base = compress(sectors);
    return ecc_bitmap + be(base.size(), 2) + base + compress(subcodes);
}

// The CHT2 entry of a track.
inline std::string cht2(int track, const std::string& type, uint64_t frames) {
    return "TRACK:" + std::to_string(track) + " TYPE:" + type +
           " SUBTYPE:NONE FRAMES:" + std::to_string(frames) +
           " PREGAP:0 PGTYPE:MODE1 PGSUB:NONE POSTGAP:0";
}

} // namespace chd_test
