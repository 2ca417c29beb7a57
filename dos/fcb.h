// Byte layouts of the FCB directory search and the normal-FCB match rule,
// shared by every kind of drive.
#pragma once

#include <cstdint>

namespace dos {

// Offsets in a normal (not extended) File Control Block.
inline constexpr int fcb_drive = 0;
inline constexpr int fcb_name = 1;      // 8 bytes, "?" matches anything
inline constexpr int fcb_extension = 9; // 3 bytes
inline constexpr int fcb_dos_area = 12; // 12..36: kept by DOS between 11h and 12h

// Offsets in a 32-byte directory entry.
inline constexpr int entry_name = 0;      // 8 bytes, blank-padded
inline constexpr int entry_extension = 8; // 3 bytes, blank-padded
inline constexpr int entry_attribute = 11;
inline constexpr int entry_time = 22;
inline constexpr int entry_date = 24;
inline constexpr int entry_cluster = 26;
inline constexpr int entry_size = 28;

inline constexpr uint8_t attr_read_only = 0x01;
inline constexpr uint8_t attr_hidden = 0x02;
inline constexpr uint8_t attr_system = 0x04;
inline constexpr uint8_t attr_volume = 0x08;
inline constexpr uint8_t attr_directory = 0x10;
inline constexpr uint8_t attr_archive = 0x20;
inline constexpr uint8_t attr_long_name = 0x0F;

// A normal FCB searches with attribute 0: hidden, system, directory and
// volume-label entries (long-name entries among them) never match.
constexpr bool ordinary_file(uint8_t attribute) {
    return (attribute & (attr_hidden | attr_system | attr_volume | attr_directory)) == 0;
}

// The 11 pattern bytes of the FCB against the 11 name bytes of an entry.
constexpr bool pattern_matches(const uint8_t* pattern, const uint8_t* name) {
    for (int i = 0; i < 11; ++i) {
        if (pattern[i] != '?' && pattern[i] != name[i]) {
            return false;
        }
    }
    return true;
}

} // namespace dos
