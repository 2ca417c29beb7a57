// LHA archives written for the tests (Debian has no LHA writer): stored
// (-lh0-) members under header level 0, 1 or 2, as the LHA technical notes
// lay them out, then the 0 byte that ends an archive.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lha {

struct Member {
    std::string path; // "/" between directories; the bytes as stored
    std::string data;
    uint8_t attribute = 0x20; // MS-DOS attributes
};

// Level 0 holds the whole path in its name field ("\" between
// directories); levels 1 and 2 the file's name there or in extended
// header 1, its directories in extended header 2 (FFh after each).
std::string archive(const std::vector<Member>& members, int level);

} // namespace lha
