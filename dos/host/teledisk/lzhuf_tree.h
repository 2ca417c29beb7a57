// The adaptive Huffman coding of the advanced compression of Teledisk
// images (the scheme of Okumura's LZHUF): 314 symbols, the 256 byte values
// and 58 match lengths (3 to 60), on a tree whose frequencies grow with
// each symbol coded and are halved when the root's reaches 8000h. Both
// ends keep the same tree: each symbol is coded, then counted.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace dos::host::lzhuf {

inline constexpr unsigned window = 4096;                       // bytes of the sliding window
inline constexpr unsigned longest = 60;                        // the longest match
inline constexpr unsigned threshold = 2;                       // a match is longer than this
inline constexpr unsigned symbols = 256 - threshold + longest; // 314
inline constexpr unsigned nodes = symbols * 2 - 1;             // 627
inline constexpr unsigned root = nodes - 1;

class Tree {
  public:
    Tree();
    // The child of a node for a bit of 0 (the one for 1 is next to it);
    // a leaf's child is nodes + its symbol.
    unsigned child(unsigned node) const { return son_[node]; }
    // The bits that code symbol, from the root down.
    std::vector<bool> code_of(unsigned symbol) const;
    // Counts a symbol that was coded.
    void count(unsigned symbol);

  private:
    void rebuild();
    std::array<uint16_t, nodes + 1> freq_{};
    std::array<uint16_t, nodes + symbols> parent_{};
    std::array<uint16_t, nodes> son_{};
};

// The upper 6 bits of a match's distance are coded in 3 to 8 bits (codes
// given in order of the value, shortest first), the lower 6 as they are.
struct PositionCode {
    uint8_t bits;  // how many bits the code of the upper 6 bits takes
    uint8_t value; // the code, in its low bits
};
PositionCode position_code(unsigned upper);

} // namespace dos::host::lzhuf
