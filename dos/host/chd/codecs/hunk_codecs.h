// The streams inside a CHD hunk, each in a file of its own: deflate by
// zlib, LZMA by liblzma, zstd by libzstd, FLAC frames by libFLAC, and the
// huff codec's own Huffman bytes. Each fills out with exactly out_bytes
// bytes or gives false. A build without one of the libraries has, in its
// place, a file that reads no such stream and says so.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dos::host::chd {

// Raw deflate (no zlib header).
bool read_deflate(const uint8_t* in, std::size_t in_bytes, uint8_t* out, std::size_t out_bytes);

// Raw LZMA1 with no header and no end mark: lc 3, lp 0, pb 2.
bool read_lzma(const uint8_t* in, std::size_t in_bytes, uint8_t* out, std::size_t out_bytes);

// One zstd frame.
bool read_zstd(const uint8_t* in, std::size_t in_bytes, uint8_t* out, std::size_t out_bytes);

// Bare FLAC frames of 2 channels of 16-bit samples at 44,100 Hz in blocks
// of block_size, the samples written interleaved in the byte order asked;
// consumed is where in in the frames that filled out end.
bool read_flac(const uint8_t* in, std::size_t in_bytes, uint32_t block_size, bool big_endian,
               uint8_t* out, std::size_t out_bytes, std::size_t& consumed);

// The huff codec: a code of 256 symbols, then one code a byte.
bool read_huff(const uint8_t* in, std::size_t in_bytes, uint8_t* out, std::size_t out_bytes);

// nullptr when this build reads the codec's hunks, else the line that
// says it does not ("this build reads no lzma hunks").
const char* lzma_missing();
const char* zstd_missing();
const char* flac_missing();

} // namespace dos::host::chd
