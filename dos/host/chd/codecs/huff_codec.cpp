/*
 * Rebuilds the hunk symbol by symbol with the Huffman code read from its front.
 */
#include "dos/host/chd/bit_reader.h"
#include "dos/host/chd/chd_huffman.h"
#include "dos/host/chd/codecs/hunk_codecs.h"

namespace dos::host::chd {

bool read_huff(const uint8_t* in, std::size_t in_bytes, uint8_t* out, std::size_t out_bytes) {
    BitReader bits(in, in_bytes);
    HuffmanCode code;
    if (!read_byte_code(bits, code)) {
        return false;
    }
    for (std::size_t i = 0; i < out_bytes; ++i) {
        const int symbol = code.decode(bits);
        if (symbol < 0) {
            return false;
        }
        out[i] = static_cast<uint8_t>(symbol);
    }
    // Overrun is asked about once, after the loop, so out may already be filled when the answer is
    // false.
    return !bits.overrun();
}

} // namespace dos::host::chd
