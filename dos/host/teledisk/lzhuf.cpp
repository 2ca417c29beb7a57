/*
 * Turns a compressed byte stream back into plain bytes: expand decodes one symbol at a time and
 * appends either that byte or a copy of earlier text. Each symbol changes the tree that the next
 * one is read with, so one misplaced bit spoils all that follows. The tree, the bit reader and the
 * window belong to one call; the distance table is built once and kept.
 */
#include "dos/host/teledisk/lzhuf.h"

#include "dos/host/teledisk/lzhuf_tree.h"

#include <array>

namespace dos::host::lzhuf {

namespace {

// The bits of the stream, from the top of each byte down; past its end
// they read as 0 and the reader says it has run out.
class Bits {
  public:
    Bits(const uint8_t* in, std::size_t size) : in_(in), size_(size) {}
    unsigned bit() {
        if (at_ >= uint64_t{size_} * 8) {
            out_ = true;
            return 0;
        }
        const unsigned b = in_[at_ / 8] >> (7 - at_ % 8) & 1U;
        ++at_;
        return b;
    }
    unsigned bits(unsigned n) {
        unsigned v = 0;
        while (n-- > 0) {
            v = v << 1 | bit();
        }
        return v;
    }
    bool at_end() const { return at_ >= uint64_t{size_} * 8; }
    bool run_out() const { return out_; }

  private:
    const uint8_t* in_;
    std::size_t size_;
    uint64_t at_ = 0;
    bool out_ = false;
};

// For each value of a code's first 8 bits: the upper 6 bits of the
// distance, and the code's length.
struct PositionTable {
    std::array<uint8_t, 256> upper{};
    std::array<uint8_t, 256> bits{};
};

PositionTable position_table() {
    PositionTable t;
    for (unsigned u = 0; u < 64; ++u) {
        const PositionCode code = position_code(u);
        // A code shorter than 8 bits fills all entries that begin with it: upper value 1 has the
        // 4-bit code 2, so it takes the 16 entries 32 to 47.
        const unsigned spread = 1U << (8 - code.bits);
        for (unsigned k = 0; k < spread; ++k) {
            t.upper[code.value * spread + k] = static_cast<uint8_t>(u);
            t.bits[code.value * spread + k] = code.bits;
        }
    }
    return t;
}

unsigned decode_symbol(Tree& tree, Bits& in) {
    unsigned c = tree.child(root);
    while (c < nodes) {
        c = tree.child(c + in.bit());
    }
    c -= nodes;
    // Only now, with the leaf reached: counting can move nodes, which would upset a walk still
    // under way.
    tree.count(c);
    return c;
}

unsigned decode_distance(const PositionTable& table, Bits& in) {
    const unsigned first = in.bits(8);
    // The 8 bits hold the code and the first of the low bits. A 3-bit code leaves 5 of the 6 low
    // bits in first, so 1 more is read; an 8-bit code leaves none, so 6 are.
    const unsigned more = in.bits(table.bits[first] - 2U);
    const unsigned low = ((first << (table.bits[first] - 2U)) | more) & 0x3F;
    return (unsigned{table.upper[first]} << 6 | low) + 1;
}

} // namespace

bool expand(const uint8_t* in, std::size_t size, std::vector<uint8_t>& out, std::size_t limit) {
    static const PositionTable table = position_table();
    Tree tree;
    Bits bits(in, size);
    std::array<uint8_t, window> text{};
    for (unsigned i = 0; i < window - longest; ++i) {
        text[i] = ' ';
    }
    unsigned r = window - longest;
    out.clear();
    while (!bits.at_end()) {
        const unsigned symbol = decode_symbol(tree, bits);
        if (symbol < 256) {
            // The code was completed with zeros from past the end: it is dropped, and the bytes
            // already out stand as the result.
            if (bits.run_out()) {
                break;
            }
            if (out.size() >= limit) {
                return false;
            }
            out.push_back(static_cast<uint8_t>(symbol));
            text[r] = static_cast<uint8_t>(symbol);
            r = (r + 1) % window;
            continue;
        }
        const unsigned distance = decode_distance(table, bits);
        if (bits.run_out()) {
            break;
        }
        const unsigned length = symbol - 256 + threshold + 1;
        if (length > limit - out.size()) {
            return false;
        }
        const unsigned from = (r + window - distance) % window;
        // Byte by byte, since a match may run into its own output: distance 1 and length 5 repeat
        // the last byte five times.
        for (unsigned k = 0; k < length; ++k) {
            const uint8_t c = text[(from + k) % window];
            out.push_back(c);
            text[r] = c;
            r = (r + 1) % window;
        }
    }
    return true;
}

} // namespace dos::host::lzhuf
