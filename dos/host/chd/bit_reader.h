// A stream of bits read most significant first, as CHD writes its map and
// its Huffman hunks. Past the end it gives zeros and remembers that it ran
// over, which the caller then takes for damage.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dos::host::chd {

class BitReader {
  public:
    BitReader(const uint8_t* bytes, std::size_t length) : bytes_(bytes), length_(length) {}

    // The next count bits (at most 32) as a number.
    uint32_t read(int count) {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            value = value << 1 | bit();
        }
        return value;
    }
    uint32_t bit() {
        const std::size_t byte = position_ >> 3;
        if (byte >= length_) {
            overrun_ = true;
            return 0;
        }
        const uint32_t value = (bytes_[byte] >> (7 - (position_ & 7))) & 1U;
        ++position_;
        return value;
    }
    bool overrun() const { return overrun_; }

  private:
    const uint8_t* bytes_;
    std::size_t length_;
    std::size_t position_ = 0;
    bool overrun_ = false;
};

} // namespace dos::host::chd
