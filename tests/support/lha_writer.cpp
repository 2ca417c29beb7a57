/*
 * Builds an archive as one string in memory: a member's path is split, its header is laid out
 * field by field with numbers lowest byte first, and the data follows as it is. Lengths and
 * checksums are taken from strings already put together, so the order of these steps matters.
 */
#include "tests/support/lha_writer.h"

#include <algorithm>

namespace lha {

namespace {

// Bitwise CRC-16, low bit first, starting from 0: the single byte 01h gives C0C1h, and empty data
// gives 0.
uint16_t crc16(const std::string& bytes) {
    uint16_t c = 0;
    for (const char ch : bytes) {
        c ^= static_cast<uint8_t>(ch);
        for (int k = 0; k < 8; ++k) {
            c = (c & 1) != 0 ? static_cast<uint16_t>(0xA001 ^ (c >> 1)) : c >> 1;
        }
    }
    return c;
}

// Keeps the width lowest bytes of v and drops the rest: le(0x1234, 2) is 34h 12h.
std::string le(uint32_t v, int width) {
    std::string b;
    for (int i = 0; i < width; ++i) {
        b += static_cast<char>(v >> (8 * i));
    }
    return b;
}

constexpr uint32_t dos_time = 0x5A210000; // 2025-01-01 00:00:00
constexpr uint32_t unix_time = 1735689600;

// The directory part of path ("A/B/"), and the file's name.
std::pair<std::string, std::string> split(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos
               ? std::pair{std::string(), path}
               : std::pair{path.substr(0, slash + 1), path.substr(slash + 1)};
}

// Extended headers of the given types and data, each followed by the size
// of the next (0 after the last); the first one's size comes first.
std::string extended(const std::vector<std::pair<uint8_t, std::string>>& headers) {
    // A size counts the type byte, the data and the size word behind them, hence + 3: "A/B/" is 4
    // bytes long and has size 7.
    std::string out = le(headers.empty() ? 0 : headers[0].second.size() + 3, 2);
    for (std::size_t i = 0; i < headers.size(); ++i) {
        out += static_cast<char>(headers[i].first) + headers[i].second;
        out += le(i + 1 < headers.size() ? headers[i + 1].second.size() + 3 : 0, 2);
    }
    return out;
}

std::string level0_or_1(const Member& m, int level) {
    const auto [directory, name] = split(m.path);
    std::string stored = level == 0 ? m.path : name;
    if (level == 0) {
        std::replace(stored.begin(), stored.end(), '/', '\\');
    }
    std::string dirs = directory;
    std::replace(dirs.begin(), dirs.end(), '/', '\xFF');
    const std::string ext =
        level == 1
            ? extended(dirs.empty() ? std::vector<std::pair<uint8_t, std::string>>{}
                                    : std::vector<std::pair<uint8_t, std::string>>{{2, dirs}})
            : "";
    // At level 1 this size also covers the extended headers, less their first size word, which
    // stands in the base header: 10 data bytes under "A/" give 15.
    const uint32_t skip = m.data.size() + (ext.size() > 2 ? ext.size() - 2 : 0);
    std::string base = "-lh0-" + le(skip, 4) + le(m.data.size(), 4) + le(dos_time, 4) +
                       static_cast<char>(m.attribute) + static_cast<char>(level) +
                       static_cast<char>(stored.size()) + stored + le(crc16(m.data), 2);
    if (level == 1) {
        base += 'M' + ext.substr(0, 2);
    }
    // The sum, modulo 256, and the length byte both cover base alone, not the two bytes put before
    // it; base must therefore fit in 255 bytes.
    uint8_t sum = 0;
    for (const char c : base) {
        sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(c));
    }
    return static_cast<char>(base.size()) + std::string(1, static_cast<char>(sum)) + base +
           (level == 1 ? ext.substr(2) : "") + m.data;
}

std::string level2(const Member& m) {
    const auto [directory, name] = split(m.path);
    std::string dirs = directory;
    std::replace(dirs.begin(), dirs.end(), '/', '\xFF');
    // Type 0 has to come first: its two zero bytes are where the header's CRC goes, at an offset
    // that counts on this place.
    std::vector<std::pair<uint8_t, std::string>> headers = {{0, le(0, 2)}, {1, name}};
    if (!dirs.empty()) {
        headers.emplace_back(2, dirs);
    }
    headers.emplace_back(0x40, le(m.attribute, 2));
    const std::string ext = extended(headers);
    const std::string fields = "-lh0-" + le(m.data.size(), 4) + le(m.data.size(), 4) +
                               le(unix_time, 4) + '\x20' + '\x02' + le(crc16(m.data), 2) + 'M';
    std::string header = le(2 + fields.size() + ext.size(), 2) + fields + ext;
    // The header's own CRC-16, over the header with its field still 0.
    const std::size_t crc_at = 2 + fields.size() + 2 + 1;
    // crc_at is 27: the total size (2), the fields (22), the first size word (2) and the type byte
    // (1).
    header.replace(crc_at, 2, le(crc16(header), 2));
    return header + m.data;
}

} // namespace

std::string archive(const std::vector<Member>& members, int level) {
    std::string out;
    for (const Member& m : members) {
        out += level == 2 ? level2(m) : level0_or_1(m, level);
    }
    // An empty member list still gives this one byte.
    return out + '\0';
}

} // namespace lha
