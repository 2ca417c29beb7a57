// An 8+3 name as it is typed: "NAME.EXT", or "NAME" without an extension,
// from its 11 blank-padded bytes (trailing blanks of each part dropped).
#pragma once

#include <cstdint>
#include <string>

namespace dos::host {

inline std::string dotted_name(const uint8_t* name11) {
    std::string name(reinterpret_cast<const char*>(name11), 8);
    name.erase(name.find_last_not_of(' ') + 1);
    std::string extension(reinterpret_cast<const char*>(name11 + 8), 3);
    extension.erase(extension.find_last_not_of(' ') + 1);
    return extension.empty() ? name : name + "." + extension;
}

} // namespace dos::host
