/*
 * Keeps the adaptive tree as arrays in order of rising frequency, and works out the fixed codes
 * for distances. Siblings are neighbours, the first at an even index, and children lie below their
 * parent. Counting a symbol swaps nodes to keep that order, and first rebuilds the tree when the
 * root's frequency has reached its limit.
 */
#include "dos/host/teledisk/lzhuf_tree.h"

#include <algorithm>

namespace dos::host::lzhuf {

namespace {

constexpr uint16_t most_frequent = 0x8000;

} // namespace

Tree::Tree() {
    for (unsigned i = 0; i < symbols; ++i) {
        freq_[i] = 1;
        son_[i] = static_cast<uint16_t>(i + nodes);
        parent_[i + nodes] = static_cast<uint16_t>(i);
    }
    for (unsigned i = 0, j = symbols; j <= root; i += 2, ++j) {
        freq_[j] = static_cast<uint16_t>(freq_[i] + freq_[i + 1]);
        son_[j] = static_cast<uint16_t>(i);
        parent_[i] = parent_[i + 1] = static_cast<uint16_t>(j);
    }
    freq_[nodes] = 0xFFFF; // a guard above the root
    // Node 0 is never a parent, as children lie below their parent, so 0 can end the climb in
    // count.
    parent_[root] = 0;
}

std::vector<bool> Tree::code_of(unsigned symbol) const {
    std::vector<bool> bits;
    for (unsigned node = parent_[symbol + nodes]; node != root; node = parent_[node]) {
        bits.push_back((node & 1) != 0);
    }
    std::reverse(bits.begin(), bits.end());
    return bits;
}

// Halves every leaf's frequency and builds the tree again from the leaves.
void Tree::rebuild() {
    unsigned j = 0;
    for (unsigned i = 0; i < nodes; ++i) {
        if (son_[i] >= nodes) {
            // Rounding up keeps a frequency of 1 at 1, so no leaf drops to 0, and the leaves stay
            // in order.
            freq_[j] = static_cast<uint16_t>((freq_[i] + 1) / 2);
            son_[j] = son_[i];
            ++j;
        }
    }
    for (unsigned i = 0, k = symbols; k < nodes; i += 2, ++k) {
        const auto f = static_cast<uint16_t>(freq_[i] + freq_[i + 1]);
        unsigned at = k;
        // Equal frequencies stay below the new node, so it lands above both its children and the
        // pairs already joined do not move.
        while (at > 0 && f < freq_[at - 1]) {
            --at;
        }
        std::copy_backward(freq_.begin() + at, freq_.begin() + k, freq_.begin() + k + 1);
        std::copy_backward(son_.begin() + at, son_.begin() + k, son_.begin() + k + 1);
        freq_[at] = f;
        son_[at] = static_cast<uint16_t>(i);
    }
    for (unsigned i = 0; i < nodes; ++i) {
        const unsigned s = son_[i];
        parent_[s] = static_cast<uint16_t>(i);
        if (s < nodes) {
            parent_[s + 1] = static_cast<uint16_t>(i);
        }
    }
}

void Tree::count(unsigned symbol) {
    if (freq_[root] == most_frequent) {
        rebuild();
    }
    unsigned c = parent_[symbol + nodes];
    do {
        const uint16_t k = ++freq_[c];
        unsigned l = c + 1;
        // On a fresh tree, counting symbol 0 raises node 0 to 2. Nodes 1 to 313 have 1 and node
        // 314 has 2, so l stops at 313: symbol 0 moves there and symbol 313 takes node 0.
        if (k > freq_[l]) {
            while (k > freq_[l + 1]) {
                ++l;
            }
            // The node swaps places with the last of those it passed.
            freq_[c] = freq_[l];
            freq_[l] = k;
            const unsigned i = son_[c];
            parent_[i] = static_cast<uint16_t>(l);
            if (i < nodes) {
                parent_[i + 1] = static_cast<uint16_t>(l);
            }
            const unsigned j = son_[l];
            son_[l] = static_cast<uint16_t>(i);
            parent_[j] = static_cast<uint16_t>(c);
            if (j < nodes) {
                parent_[j + 1] = static_cast<uint16_t>(c);
            }
            son_[c] = static_cast<uint16_t>(j);
            c = l;
        }
        c = parent_[c];
    } while (c != 0);
}

PositionCode position_code(unsigned upper) {
    // How many values have a code of each length, 3 bits to 8.
    constexpr std::array<unsigned, 6> counts = {1, 3, 8, 12, 24, 16};
    unsigned code = 0;
    unsigned first = 0;
    for (unsigned n = 0; n < counts.size(); ++n) {
        if (upper < first + counts[n]) {
            // For upper 5, the lengths 3 and 4 cover values 0 to 3, so first is 4 and code is 10:
            // the result is 5 bits, value 11.
            return {static_cast<uint8_t>(n + 3), static_cast<uint8_t>(code + (upper - first))};
        }
        code = (code + counts[n]) << 1;
        first += counts[n];
    }
    return {0, 0};
}

} // namespace dos::host::lzhuf
