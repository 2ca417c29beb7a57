#include "dos/host/chd/chd_huffman.h"

namespace dos::host::chd {

bool HuffmanCode::assign(const std::vector<uint8_t>& lengths, int max_bits) {
    max_bits_ = max_bits;
    count_.fill(0);
    for (const uint8_t length : lengths) {
        if (length > max_bits) {
            return false;
        }
        ++count_[length];
    }
    // From the longest length down: each length's codes begin where the
    // longer ones ended, halved; the halving must be exact but for 1 bit.
    uint32_t start = 0;
    for (int length = 32; length > 0; --length) {
        const uint32_t end = start + count_[length];
        if (length != 1 && end % 2 != 0) {
            return false;
        }
        first_[length] = start;
        start = end / 2;
    }
    uint32_t at = 0;
    for (int length = 1; length <= 32; ++length) {
        offset_[length] = at;
        at += count_[length];
    }
    symbols_.assign(at, 0);
    std::array<uint32_t, 33> placed{};
    for (std::size_t symbol = 0; symbol < lengths.size(); ++symbol) {
        const uint8_t length = lengths[symbol];
        if (length > 0) {
            symbols_[offset_[length] + placed[length]++] = static_cast<uint16_t>(symbol);
        }
    }
    return true;
}

int HuffmanCode::decode(BitReader& bits) const {
    uint32_t code = 0;
    for (int length = 1; length <= max_bits_; ++length) {
        code = code << 1 | bits.bit();
        if (code >= first_[length] && code - first_[length] < count_[length]) {
            return symbols_[offset_[length] + code - first_[length]];
        }
    }
    return -1;
}

bool read_map_code(BitReader& bits, HuffmanCode& code) {
    constexpr std::size_t symbols = 16;
    constexpr int length_bits = 4;
    std::vector<uint8_t> lengths;
    while (lengths.size() < symbols) {
        const auto length = static_cast<uint8_t>(bits.read(length_bits));
        if (length != 1) {
            lengths.push_back(length);
            continue;
        }
        // 1 escapes: 1 1 is a length of 1, 1 n r is n written r + 3 times.
        const auto repeated = static_cast<uint8_t>(bits.read(length_bits));
        if (repeated == 1) {
            lengths.push_back(1);
            continue;
        }
        for (uint32_t times = bits.read(length_bits) + 3; times > 0; --times) {
            lengths.push_back(repeated);
        }
    }
    return lengths.size() == symbols && !bits.overrun() && code.assign(lengths, 8);
}

bool read_byte_code(BitReader& bits, HuffmanCode& code) {
    // The small code: 24 symbols, lengths of 3 bits; the first, then from
    // a start on, until a 7 ends them.
    std::vector<uint8_t> small(24, 0);
    small[0] = static_cast<uint8_t>(bits.read(3));
    const uint32_t start = bits.read(3) + 1;
    uint32_t last = 0;
    for (uint32_t index = 1; index < small.size(); ++index) {
        if (index < start || last == 7) {
            continue;
        }
        last = bits.read(3);
        small[index] = static_cast<uint8_t>(last == 7 ? 0 : last);
    }
    HuffmanCode small_code;
    if (!small_code.assign(small, 6)) {
        return false;
    }
    // Then the 256 lengths: a symbol n > 0 is the length n - 1; 0 repeats
    // the last length 3 bits + 2 times, or with 7, 8 bits more.
    constexpr std::size_t symbols = 256;
    constexpr int long_run_bits = 8;
    std::vector<uint8_t> lengths;
    uint8_t previous = 0;
    while (lengths.size() < symbols) {
        const int value = small_code.decode(bits);
        if (value < 0 || bits.overrun()) {
            return false;
        }
        if (value != 0) {
            previous = static_cast<uint8_t>(value - 1);
            lengths.push_back(previous);
            continue;
        }
        uint32_t times = bits.read(3) + 2;
        if (times == 7 + 2) {
            times += bits.read(long_run_bits);
        }
        for (; times > 0 && lengths.size() < symbols; --times) {
            lengths.push_back(previous);
        }
    }
    return !bits.overrun() && code.assign(lengths, 16);
}

} // namespace dos::host::chd
