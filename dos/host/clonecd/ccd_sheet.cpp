/*
 * Finds the first data track of a CloneCD sheet and gives its place in the image as byte offsets.
 * The text is first turned into a map of sections, names and keys in lower case, so that later
 * lookups ignore case. The entry sections are then gathered by point number, and the lowest point
 * that is a data track is matched with its track section for the mode. A sheet that cannot be used
 * gives false with the reason filled in.
 */
#include "dos/host/clonecd/ccd_sheet.h"

#include <cstdint>
#include <map>

namespace dos::host {

namespace {

constexpr uint32_t raw_sector = 2352;
constexpr unsigned lead_out = 0xA2;
constexpr unsigned data_control = 0x04;

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string folded(std::string_view s) {
    std::string out;
    for (const char c : s) {
        out += lower(c);
    }
    return out;
}

std::string_view trimmed(std::string_view s) {
    // The three bytes EF BB BF are the UTF-8 byte order mark, which would otherwise hide the
    // bracket of the first section.
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\xEF' ||
                          s.front() == '\xBB' || s.front() == '\xBF')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// A decimal or 0x-prefixed hexadecimal number, perhaps negative; false
// when it is none.
bool number_of(std::string_view s, int64_t& value) {
    const bool negative = !s.empty() && s.front() == '-';
    if (negative) {
        s.remove_prefix(1);
    }
    unsigned base = 10;
    if (s.size() > 2 && s[0] == '0' && lower(s[1]) == 'x') {
        base = 16;
        s.remove_prefix(2);
    }
    // Twelve hexadecimal digits are at most 48 bits, so value cannot overflow. "0xA2" comes here
    // as "A2" and gives 10 * 16 + 2 = 162.
    if (s.empty() || s.size() > 12) {
        return false;
    }
    value = 0;
    for (const char c : s) {
        const char l = lower(c);
        // 99 is above either base, so a character that is no digit fails the test below.
        const int digit = l >= '0' && l <= '9' ? l - '0' : l >= 'a' && l <= 'f' ? l - 'a' + 10 : 99;
        if (digit >= static_cast<int>(base)) {
            return false;
        }
        value = value * base + digit;
    }
    value = negative ? -value : value;
    return true;
}

// The sections of the text, by their folded names, each its folded keys'
// values.
using Sections = std::map<std::string, std::map<std::string, std::string>>;

Sections sections_of(std::string_view text) {
    Sections sections;
    std::map<std::string, std::string>* current = nullptr;
    while (!text.empty()) {
        const std::size_t eol = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, eol));
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            // The pointer stays good as sections are added, since a std::map does not move its
            // elements. A section named twice goes on filling the same map, and a key given twice
            // keeps its last value.
            current = &sections[folded(trimmed(line.substr(1, line.size() - 2)))];
        } else if (const std::size_t eq = line.find('='); current != nullptr && eq != line.npos) {
            (*current)[folded(trimmed(line.substr(0, eq)))] = trimmed(line.substr(eq + 1));
        }
    }
    return sections;
}

int64_t field(const std::map<std::string, std::string>& keys, const char* name, int64_t absent) {
    const auto it = keys.find(name);
    int64_t v = 0;
    // A value that is no number counts as absent too.
    return it != keys.end() && number_of(it->second, v) ? v : absent;
}

} // namespace

bool looks_like_clonecd(std::string_view path, std::string_view head) {
    const bool named = path.size() >= 4 && folded(path.substr(path.size() - 4)) == ".ccd";
    return named || folded(trimmed(head.substr(0, head.find('\n')))) == "[clonecd]";
}

bool parse_clonecd_sheet(std::string_view text, DataTrackPlace& place, std::string& reason) {
    const Sections sections = sections_of(text);
    // Each point's control and address, in the order of the points.
    std::map<int64_t, std::pair<int64_t, int64_t>> points;
    for (const auto& [name, keys] : sections) {
        if (name.rfind("entry ", 0) == 0) {
            // An entry without a point goes under -1, which the range check below passes over.
            points[field(keys, "point", -1)] = {field(keys, "control", 0), field(keys, "plba", -1)};
        }
    }
    for (auto it = points.begin(); it != points.end(); ++it) {
        const auto [point, entry] = *it;
        // Points 1 to 99 are tracks; higher ones, such as the lead-out, describe the disc. Bit 2
        // of the control field marks data, so audio tracks are skipped.
        if (point < 1 || point > 99 || (entry.first & data_control) == 0) {
            continue;
        }
        const auto track = sections.find("track " + std::to_string(point));
        const int64_t mode = track == sections.end() ? -1 : field(track->second, "mode", -1);
        // The first data track decides: when its mode or PLBA will not do, the sheet is refused
        // and later tracks are not tried.
        if (mode != 1 && mode != 2) {
            reason = "track " + std::to_string(point) + " of the CloneCD sheet is of mode " +
                     (mode < 0 ? std::string("none") : std::to_string(mode)) +
                     ", which is not read";
            return false;
        }
        if (entry.second < 0) {
            reason = "track " + std::to_string(point) + " of the CloneCD sheet has no PLBA";
            return false;
        }
        // User data begins after 12 sync and 4 header bytes in mode 1, and after 8 more of
        // subheader in mode 2. A PLBA of 1000 starts at byte 2352000.
        place = {static_cast<uint64_t>(entry.second) * raw_sector, UINT64_MAX, raw_sector,
                 mode == 1 ? 16U : 24U};
        for (auto next = std::next(it); next != points.end(); ++next) {
            // The points are in rising order, so the next track is met before the lead-out, 162;
            // 160 and 161 are passed over. With track 2 at PLBA 20000, track 1 ends at byte
            // 47040000. If no later point lies beyond the start, end stays UINT64_MAX.
            if ((next->first <= 99 || next->first == lead_out) &&
                next->second.second > entry.second) {
                place.end = static_cast<uint64_t>(next->second.second) * raw_sector;
                break;
            }
        }
        return true;
    }
    reason = "the CloneCD sheet names no data track";
    return false;
}

} // namespace dos::host
