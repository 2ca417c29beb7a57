// The advanced compression of Teledisk images: LZSS over a 4 KiB window
// (which starts as 4036 spaces), its literals and match lengths coded on
// an adaptive Huffman tree (lzhuf_tree.h), each match's distance less one
// in a code of its upper 6 bits and its lower 6 bits as they are. Bits are
// taken from the top of each byte down; the stream ends with its bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dos::host::lzhuf {

// The bytes that in (size bytes) expands to, into out; false when they
// would be more than limit.
bool expand(const uint8_t* in, std::size_t size, std::vector<uint8_t>& out, std::size_t limit);

} // namespace dos::host::lzhuf
