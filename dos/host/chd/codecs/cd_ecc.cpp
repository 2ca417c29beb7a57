#include "dos/host/chd/codecs/cd_ecc.h"

#include <array>
#include <cstring>

namespace dos::host::chd {

namespace {

// GF(2^8) over x^8 + x^4 + x^3 + x^2 + 1, whose element x (2) generates it.
struct Field {
    std::array<uint8_t, 512> exp{};
    std::array<uint8_t, 256> log{};
};

constexpr Field make_field() {
    Field f;
    uint32_t v = 1;
    for (uint32_t i = 0; i < 255; ++i) {
        f.exp[i] = f.exp[i + 255] = static_cast<uint8_t>(v);
        f.log[v] = static_cast<uint8_t>(i);
        v <<= 1;
        if ((v & 0x100) != 0) {
            v ^= 0x11D;
        }
    }
    return f;
}

constexpr Field field = make_field();

constexpr uint8_t times_two(uint8_t v) {
    return static_cast<uint8_t>((v & 0x80) != 0 ? (v << 1) ^ 0x1D : v << 1);
}

uint8_t divide(uint8_t a, uint8_t b) {
    return a == 0 ? 0 : field.exp[field.log[a] + 255 - field.log[b]];
}

// The two parity bytes of a code word of count bytes, the k-th at
// sector[first + k * step] (indices taken modulo wrap words of two bytes
// when wrap is set), so that the word and its parity, with weights 1 and
// x^(n-1) ... x, 1, both sum to 0.
template <class At>
void parity(const uint8_t* sector, uint32_t count, At at, uint8_t& p0, uint8_t& p1) {
    uint8_t sum = 0;
    uint8_t weighted = 0; // the data bytes' sum with weights x^(count-1) .. 1
    for (uint32_t k = 0; k < count; ++k) {
        const uint8_t b = sector[at(k)];
        sum ^= b;
        weighted = static_cast<uint8_t>(times_two(weighted) ^ b);
    }
    // Shifted by the two parity places: x^2 times. Then p0 (x + 1) is the
    // two sums together, and p1 the rest of the plain sum.
    const uint8_t shifted = times_two(times_two(weighted));
    p0 = divide(static_cast<uint8_t>(shifted ^ sum), 3);
    p1 = static_cast<uint8_t>(sum ^ p0);
}

constexpr uint32_t from = 12;
constexpr uint32_t p_at = 2076;
constexpr uint32_t q_at = 2248;
constexpr uint32_t p_columns = 86;
constexpr uint32_t p_rows = 24;
constexpr uint32_t q_diagonals = 26;
constexpr uint32_t q_length = 43;
constexpr uint32_t q_words = 1118;

} // namespace

void restore_sync_and_ecc(uint8_t* sector) {
    sector[0] = 0;
    std::memset(sector + 1, 0xFF, 10);
    sector[11] = 0;
    // A mode 2 sector's parity is that of its bytes with the header (the
    // address and mode, bytes 12-15) taken as zeros.
    std::array<uint8_t, 4> header{};
    std::memcpy(header.data(), sector + from, header.size());
    const bool mode2 = header[3] == 2;
    if (mode2) {
        std::memset(sector + from, 0, header.size());
    }
    for (uint32_t c = 0; c < p_columns; ++c) {
        parity(
            sector, p_rows, [c](uint32_t k) { return from + c + p_columns * k; }, sector[p_at + c],
            sector[p_at + p_columns + c]);
    }
    for (uint32_t d = 0; d < q_diagonals; ++d) {
        for (uint32_t plane = 0; plane < 2; ++plane) {
            parity(
                sector, q_length,
                [d, plane](uint32_t k) { return from + 2 * ((44 * k + 43 * d) % q_words) + plane; },
                sector[q_at + 2 * d + plane], sector[q_at + 2 * q_diagonals + 2 * d + plane]);
        }
    }
    if (mode2) {
        std::memcpy(sector + from, header.data(), header.size());
    }
}

} // namespace dos::host::chd
