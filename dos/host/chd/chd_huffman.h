// The Huffman codes of CHD files: a code length for each symbol, the codes
// given from the longest length down (the longest codes take the smallest
// numbers), read from a bit stream one code at a time. The map's types use
// 16 symbols of at most 8 bits, their lengths written 4 bits each with a
// run rule; the huff codec's bytes use 256 symbols of at most 16 bits,
// their lengths coded by a small tree of their own.
#pragma once

#include "dos/host/chd/bit_reader.h"

#include <array>
#include <cstdint>
#include <vector>

namespace dos::host::chd {

class HuffmanCode {
  public:
    // False when the lengths (one a symbol) are no complete code of at
    // most max_bits bits.
    bool assign(const std::vector<uint8_t>& lengths, int max_bits);
    // The next symbol, or -1 when the bits are no code.
    int decode(BitReader& bits) const;

  private:
    int max_bits_ = 0;
    std::array<uint32_t, 33> first_{};  // the code of a length's first symbol
    std::array<uint32_t, 33> count_{};  // symbols of each length
    std::array<uint32_t, 33> offset_{}; // where a length's symbols begin in symbols_
    std::vector<uint16_t> symbols_;     // by length, then by symbol
};

// The 16-symbol code of a compressed map, its lengths run-coded in 4 bits.
bool read_map_code(BitReader& bits, HuffmanCode& code);

// The 256-symbol code that begins a huff hunk.
bool read_byte_code(BitReader& bits, HuffmanCode& code);

} // namespace dos::host::chd
