// A writer of Teledisk's advanced compression for the tests: LZSS over a
// 4 KiB window with greedy matches of 3 to 60 bytes found through a hash of
// their first 3 bytes, the literals and lengths coded on LZHUF's adaptive
// Huffman tree (kept here in full, apart from the product's), each
// distance less one as the code of its upper 6 bits and its lower 6 bits.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace lzhuf_writer {

// The compressor walks its input once, replacing repeats with a length and a distance and passing
// other bytes through as literals. Model turns each literal or length into a path through its
// tree, and BitOut packs the bits. A reader must update an equal tree after each symbol, so the
// order of coding and counting is part of the format. Neither an end mark nor the input's length
// is written.
constexpr unsigned n_window = 4096;
constexpr unsigned n_longest = 60;
// 256 literals and 58 lengths, 3 to 60.
constexpr unsigned n_symbols = 314;
// A binary tree with 314 leaves has 2 * 314 - 1 nodes; the root is the last.
constexpr unsigned n_nodes = 627;
constexpr unsigned n_root = 626;

// Nodes stand in order of rising count, with the two sons of a node side by side from an even
// index. A son of 627 or more is a leaf, 627 plus its symbol; prnt is indexed by nodes and leaves
// alike.
class Model {
  public:
    Model() {
        for (unsigned i = 0; i < n_symbols; ++i) {
            freq[i] = 1;
            son[i] = i + n_nodes;
            prnt[i + n_nodes] = i;
        }
        for (unsigned i = 0, j = n_symbols; j <= n_root; i += 2, ++j) {
            freq[j] = freq[i] + freq[i + 1];
            son[j] = i;
            prnt[i] = prnt[i + 1] = j;
        }
        // This slot past the root stops the search in update, as no count exceeds 8000h. The
        // root's parent of 0 ends the climb there.
        freq[n_nodes] = 0xFFFF;
        prnt[n_root] = 0;
    }

    // The symbol's code, root first, then the model counts it.
    std::vector<int> code(unsigned symbol) {
        std::vector<int> bits;
        // The climb runs from leaf to root, so each bit goes in front; an odd node is a 1. In a
        // new model symbol 0 gives 110001100.
        for (unsigned k = prnt[symbol + n_nodes]; k != n_root; k = prnt[k]) {
            bits.insert(bits.begin(), static_cast<int>(k & 1));
        }
        update(symbol);
        return bits;
    }

  private:
    // Halves the leaves' counts, rounding up so that none becomes 0, then rebuilds the inner nodes
    // and parents from them.
    void reconstruct() {
        unsigned j = 0;
        for (unsigned i = 0; i < n_nodes; ++i) {
            if (son[i] >= n_nodes) {
                freq[j] = (freq[i] + 1) / 2;
                son[j] = son[i];
                ++j;
            }
        }
        for (unsigned i = 0, j2 = n_symbols; j2 < n_nodes; i += 2, ++j2) {
            const unsigned f = freq[i] + freq[i + 1];
            unsigned k = j2 - 1;
            // Finds the place that keeps the counts in order; the nodes from there on move up by
            // one.
            while (f < freq[k]) {
                --k;
            }
            ++k;
            for (unsigned m = j2; m > k; --m) {
                freq[m] = freq[m - 1];
                son[m] = son[m - 1];
            }
            freq[k] = f;
            son[k] = i;
        }
        for (unsigned i = 0; i < n_nodes; ++i) {
            const unsigned k = son[i];
            prnt[k] = i;
            if (k < n_nodes) {
                prnt[k + 1] = i;
            }
        }
    }

    void update(unsigned symbol) {
        if (freq[n_root] == 0x8000) {
            reconstruct();
        }
        unsigned c = prnt[symbol + n_nodes];
        do {
            const unsigned k = ++freq[c];
            unsigned l = c + 1;
            if (k > freq[l]) {
                // Finds the last node with a smaller count, to change places with. Counting symbol
                // 0 in a new model makes node 0 a 2, and it swaps with node 313, the last 1.
                while (k > freq[++l]) {
                }
                --l;
                freq[c] = freq[l];
                freq[l] = k;
                const unsigned i = son[c];
                prnt[i] = l;
                if (i < n_nodes) {
                    prnt[i + 1] = l;
                }
                const unsigned j = son[l];
                son[l] = i;
                prnt[j] = c;
                if (j < n_nodes) {
                    prnt[j + 1] = c;
                }
                son[c] = j;
                c = l;
            }
        } while ((c = prnt[c]) != 0);
    }

    std::array<unsigned, n_nodes + 1> freq{};
    std::array<unsigned, n_nodes + n_symbols> prnt{};
    std::array<unsigned, n_nodes> son{};
};

class BitOut {
  public:
    void put(unsigned value, unsigned bits) {
        while (bits-- > 0) {
            bit(static_cast<int>(value >> bits & 1));
        }
    }
    // Fills each byte from its top bit; unused low bits of the last one stay 0.
    void bit(int b) {
        if (used == 0) {
            bytes += '\0';
        }
        if (b != 0) {
            bytes.back() = static_cast<char>(bytes.back() | 0x80 >> used);
        }
        used = (used + 1) % 8;
    }
    std::string bytes;
    unsigned used = 0;
};

// The code of the upper 6 bits of a distance less one: 1 value in 3 bits,
// 3 in 4, 8 in 5, 12 in 6, 24 in 7, 16 in 8, codes counting up.
inline void put_position(BitOut& out, unsigned position) {
    // Position 325 has upper part 5: past the groups of 1 and 3, the code is 10 + 5 - 4 = 11 in 5
    // bits, then 5 in 6 bits.
    const unsigned upper = position >> 6;
    const unsigned counts[] = {1, 3, 8, 12, 24, 16};
    unsigned code = 0;
    unsigned first = 0;
    for (unsigned n = 0; n < 6; ++n) {
        if (upper < first + counts[n]) {
            out.put(code + upper - first, n + 3);
            break;
        }
        code = (code + counts[n]) << 1;
        first += counts[n];
    }
    out.put(position & 0x3F, 6);
}

inline std::string compress(const std::string& in) {
    Model model;
    BitOut out;
    std::unordered_map<uint32_t, std::vector<std::size_t>> seen;
    auto key = [&](std::size_t at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(in[at]) |
                                     static_cast<uint8_t>(in[at + 1]) << 8 |
                                     static_cast<uint8_t>(in[at + 2]) << 16);
    };
    for (std::size_t at = 0; at < in.size();) {
        std::size_t best = 0;
        std::size_t from = 0;
        if (at + 3 <= in.size()) {
            auto& list = seen[key(at)];
            // Newest first, at most 64 candidates; once one is too far away, the older ones are
            // too.
            for (std::size_t c = list.size(); c-- > 0 && list.size() - c <= 64;) {
                const std::size_t distance = at - list[c];
                if (distance > n_window - n_longest) {
                    break;
                }
                std::size_t n = 0;
                // A match may run past at into bytes it produces itself, so a run of one letter
                // matches at distance 1.
                while (n < n_longest && at + n < in.size() && in[list[c] + n] == in[at + n]) {
                    ++n;
                }
                if (n > best) {
                    best = n;
                    from = list[c];
                }
            }
        }
        const std::size_t step = best >= 3 ? best : 1;
        if (best >= 3) {
            // Lengths 3 to 60 become symbols 256 to 313.
            for (const int b : model.code(static_cast<unsigned>(256 + best - 3))) {
                out.bit(b);
            }
            put_position(out, static_cast<unsigned>(at - from - 1));
        } else {
            for (const int b : model.code(static_cast<uint8_t>(in[at]))) {
                out.bit(b);
            }
        }
        // Positions inside a match are recorded too, so later matches can start there; the last
        // two bytes have no full key.
        for (std::size_t k = at; k < at + step; ++k) {
            if (k + 3 <= in.size()) {
                seen[key(k)].push_back(k);
            }
        }
        at += step;
    }
    return out.bytes;
}

} // namespace lzhuf_writer
