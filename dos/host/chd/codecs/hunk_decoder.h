// A compressed hunk through the codec its tag names: zlib, lzma, huff,
// flac, zstd, and the CD codecs cdzl, cdlz, cdfl, cdzs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace dos::host::chd {

// "" when this build reads hunks of the codec tag; else the line why not:
// a tag no CHD codec has (named), or a library this build was made without.
std::string codec_refusal(uint32_t tag);

// The hunk's out_bytes bytes from the in_bytes kept; false when the bytes
// are no such stream or do not fill the hunk.
bool decompress_hunk(uint32_t tag, const uint8_t* in, std::size_t in_bytes, uint8_t* out,
                     std::size_t out_bytes);

} // namespace dos::host::chd
