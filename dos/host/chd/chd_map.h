// The hunk map of a CHD file: where each hunk of the logical bytes is and
// how it is kept. A file without codecs has one 32-bit entry a hunk (its
// offset in hunks, 0 for a hunk of zeros or the parent's); a file with
// codecs has a compressed map: Huffman-coded kinds, then the lengths,
// offsets, references and CRC-16s, checked by the CRC of the whole map.
#pragma once

#include "dos/host/chd/chd_header.h"
#include "dos/host/drives/image_reader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dos::host::chd {

enum class HunkKind : uint8_t {
    codec0 = 0, // codecs 0 to 3: compressed by the header's codec of that index
    stored = 4, // the hunk's bytes as they are
    self = 5,   // the same bytes as the hunk numbered by offset
    parent = 6, // the parent's bytes from unit number offset
    zeros = 7,  // not kept: all zeros
};

struct HunkEntry {
    uint64_t offset = 0; // in the file, or a hunk or unit number
    uint32_t length = 0; // bytes in the file
    uint16_t crc = 0;    // of the hunk's bytes, where checked
    HunkKind kind = HunkKind::zeros;
    bool checked = false; // whether crc is the hunk's
};

// The map of the file that header heads, or false with the one-line
// refusal: a map cut short or failing its CRC, an unknown kind, a hunk
// outside the file, a reference past the hunks.
bool read_map(ImageReader& file, const Header& header, std::vector<HunkEntry>& map,
              std::string& why);

} // namespace dos::host::chd
