#include "dos/host/chd/chd_map.h"

#include "dos/host/chd/bit_reader.h"
#include "dos/host/chd/chd_crc16.h"
#include "dos/host/chd/chd_huffman.h"
#include "dos/host/drives/byte_order.h"

#include <array>

namespace dos::host::chd {

namespace {

// The kinds as the compressed map codes them: the kept ones, then runs of
// the last code and references given by the last reference.
enum Code : uint8_t {
    code_stored = 4,
    code_self = 5,
    code_parent = 6,
    run_short = 7,     // the last code, 2 + the next symbol times
    run_long = 8,      // the last code, 2 + 16 + two symbols of 4 bits times
    self_again = 9,    // the last self reference
    self_next = 10,    // the last self reference + 1
    parent_here = 11,  // the parent's unit at this hunk's place
    parent_again = 12, // the last parent reference
    parent_next = 13,  // the last parent reference + a hunk of units
};

constexpr std::size_t map_header_bytes = 16;
constexpr std::size_t expanded_entry = 12;
// The most hunks one bit of the kinds' stream can stand for (a long run of
// 273 in three symbols of a bit or more), so that a short map cannot claim
// more hunks than its bits.
constexpr uint64_t most_hunks_a_bit = 91;

bool read_plain_map(ImageReader& file, const Header& h, std::vector<HunkEntry>& map,
                    std::string& why) {
    const uint64_t bytes = uint64_t{h.hunk_count} * 4;
    if (bytes > file.size() - h.map_offset) {
        why = "the CHD map lies outside the file";
        return false;
    }
    std::vector<uint8_t> raw(static_cast<std::size_t>(bytes));
    if (!file.read(h.map_offset, raw.data(), raw.size())) {
        why = "the CHD map lies outside the file";
        return false;
    }
    map.assign(h.hunk_count, HunkEntry{});
    for (uint32_t i = 0; i < h.hunk_count; ++i) {
        const uint32_t at = get_be32(raw.data() + uint64_t{i} * 4);
        HunkEntry& e = map[i];
        if (at == 0) {
            e.kind = h.has_parent() ? HunkKind::parent : HunkKind::zeros;
            e.offset = uint64_t{i} * h.hunk_bytes / h.unit_bytes;
            continue;
        }
        e = {uint64_t{at} * h.hunk_bytes, h.hunk_bytes, 0, HunkKind::stored, false};
        if (e.offset > file.size() || h.hunk_bytes > file.size() - e.offset) {
            why = "a CHD hunk lies outside the file";
            return false;
        }
    }
    return true;
}

// The codes of the first pass, one a hunk; false when one is no code.
bool read_codes(BitReader& bits, uint32_t hunks, std::vector<uint8_t>& codes) {
    HuffmanCode code;
    if (!read_map_code(bits, code)) {
        return false;
    }
    codes.assign(hunks, 0);
    int last = 0;
    for (uint32_t i = 0; i < hunks;) {
        const int value = code.decode(bits);
        if (value < 0 || bits.overrun()) {
            return false;
        }
        // A run is this hunk and 2 + its count more.
        uint32_t times = 1;
        if (value == run_short || value == run_long) {
            const int high = code.decode(bits);
            const int low = value == run_long ? code.decode(bits) : 0;
            if (high < 0 || low < 0) {
                return false;
            }
            times = value == run_short ? 3 + static_cast<uint32_t>(high)
                                       : 3 + 16 + static_cast<uint32_t>(high << 4 | low);
        } else {
            last = value;
        }
        for (; times > 0 && i < hunks; --times) {
            codes[i++] = static_cast<uint8_t>(last);
        }
    }
    return !bits.overrun();
}

struct MapFields {
    uint64_t next_offset;
    int length_bits;
    int self_bits;
    int parent_bits;
};

// One entry from its code and the second pass's fields; false for an
// unknown code.
bool decode_entry(uint8_t code, uint32_t hunk, const Header& h, BitReader& bits, MapFields& f,
                  uint64_t& last_self, uint64_t& last_parent, HunkEntry& e) {
    const uint64_t units_a_hunk = h.hunk_bytes / h.unit_bytes;
    switch (code) {
    case 0:
    case 1:
    case 2:
    case 3:
    case code_stored:
        e.kind = static_cast<HunkKind>(code);
        e.offset = f.next_offset;
        e.length = code == code_stored ? h.hunk_bytes : bits.read(f.length_bits);
        e.crc = static_cast<uint16_t>(bits.read(16));
        e.checked = true;
        f.next_offset += e.length;
        return true;
    case code_self:
    case self_again:
    case self_next:
        if (code == code_self) {
            last_self = bits.read(f.self_bits);
        } else if (code == self_next) {
            ++last_self;
        }
        e.kind = HunkKind::self;
        e.offset = last_self;
        return true;
    case code_parent:
    case parent_here:
    case parent_again:
    case parent_next:
        if (code == code_parent) {
            last_parent = bits.read(f.parent_bits);
        } else if (code == parent_here) {
            last_parent = uint64_t{hunk} * h.hunk_bytes / h.unit_bytes;
        } else if (code == parent_next) {
            last_parent += units_a_hunk;
        }
        e.kind = HunkKind::parent;
        e.offset = last_parent;
        return true;
    default:
        return false;
    }
}

// The 12 bytes of an entry as the map's CRC covers them.
std::array<uint8_t, expanded_entry> expanded(const HunkEntry& e) {
    const auto kind = static_cast<uint8_t>(e.kind);
    return {kind,
            static_cast<uint8_t>(e.length >> 16),
            static_cast<uint8_t>(e.length >> 8),
            static_cast<uint8_t>(e.length),
            static_cast<uint8_t>(e.offset >> 40),
            static_cast<uint8_t>(e.offset >> 32),
            static_cast<uint8_t>(e.offset >> 24),
            static_cast<uint8_t>(e.offset >> 16),
            static_cast<uint8_t>(e.offset >> 8),
            static_cast<uint8_t>(e.offset),
            static_cast<uint8_t>(e.crc >> 8),
            static_cast<uint8_t>(e.crc)};
}

bool small_enough(int length_bits, int self_bits, int parent_bits) {
    return length_bits <= 32 && self_bits <= 32 && parent_bits <= 32;
}

bool read_compressed_map(ImageReader& file, const Header& h, std::vector<HunkEntry>& map,
                         std::string& why) {
    std::array<uint8_t, map_header_bytes> head{};
    if (!file.read(h.map_offset, head.data(), head.size())) {
        why = "the CHD map lies outside the file";
        return false;
    }
    const uint32_t bytes = get_be32(head.data());
    MapFields f{get_be32(head.data() + 4) * uint64_t{0x10000} + get_be16(head.data() + 8), head[12],
                head[13], head[14]};
    const uint16_t map_crc = get_be16(head.data() + 10);
    if (map_header_bytes > file.size() - h.map_offset ||
        bytes > file.size() - h.map_offset - map_header_bytes) {
        why = "the CHD map lies outside the file";
        return false;
    }
    if (h.hunk_count > uint64_t{bytes} * 8 * most_hunks_a_bit + 1 ||
        !small_enough(f.length_bits, f.self_bits, f.parent_bits)) {
        why = "the CHD map is damaged";
        return false;
    }
    std::vector<uint8_t> stream(bytes);
    std::vector<uint8_t> codes;
    BitReader bits(stream.data(), stream.size());
    if (!file.read(h.map_offset + map_header_bytes, stream.data(), stream.size()) ||
        !read_codes(bits, h.hunk_count, codes)) {
        why = "the CHD map is damaged";
        return false;
    }
    map.assign(h.hunk_count, HunkEntry{});
    uint64_t last_self = 0;
    uint64_t last_parent = 0;
    uint16_t crc = 0xFFFF;
    for (uint32_t i = 0; i < h.hunk_count; ++i) {
        if (!decode_entry(codes[i], i, h, bits, f, last_self, last_parent, map[i])) {
            why = "the CHD map is damaged";
            return false;
        }
        const auto twelve = expanded(map[i]);
        crc = crc16(twelve.data(), twelve.size(), crc);
    }
    if (bits.overrun() || crc != map_crc) {
        why = "the CHD map fails its CRC";
        return false;
    }
    return true;
}

// A kept hunk inside the file; a reference to a hunk of this file or of a
// parent there is.
const char* entry_fault(const HunkEntry& e, const Header& h, uint64_t file_size) {
    switch (e.kind) {
    case HunkKind::self:
        return e.offset < h.hunk_count ? nullptr : "a CHD hunk refers to a hunk past the last";
    case HunkKind::parent:
        return h.has_parent() ? nullptr : "a CHD hunk refers to a parent the CHD does not have";
    case HunkKind::zeros:
        return nullptr;
    default:
        return e.offset <= file_size && e.length <= file_size - e.offset
                   ? nullptr
                   : "a CHD hunk lies outside the file";
    }
}

} // namespace

bool read_map(ImageReader& file, const Header& header, std::vector<HunkEntry>& map,
              std::string& why) {
    if (!(header.compressed() ? read_compressed_map(file, header, map, why)
                              : read_plain_map(file, header, map, why))) {
        return false;
    }
    for (const HunkEntry& e : map) {
        if (const char* fault = entry_fault(e, header, file.size())) {
            why = fault;
            return false;
        }
    }
    return true;
}

} // namespace dos::host::chd
