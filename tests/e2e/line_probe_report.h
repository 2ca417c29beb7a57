// What the line probe reports of one block it read: the count, the
// characters in hexadecimal, and the byte after them.
#pragma once

#include <cstdio>
#include <string>

namespace line_probe {

inline std::string block_line(const std::string& chars) {
    std::string shown = std::to_string(chars.size()) + ":";
    for (unsigned char c : chars) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", c);
        shown += hex;
    }
    return shown + "|0D\n";
}

} // namespace line_probe
