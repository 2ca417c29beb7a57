// What the makers of tailed names share: the 11-byte name they work on,
// the tails' bounds, and how much of a basis stands before a tail.
#pragma once

#include "dos/host/short_names/short_names.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace dos::host::tail_names {

constexpr std::size_t base_length = 8;
constexpr std::size_t name_length = 11;
constexpr std::size_t most_digits = 6; // "~999999" leaves one byte of the base

// An 11-byte name (8 name and 3 extension bytes, blank-padded) and a 0
// after it, which copies as two whole words.
using Name = std::array<uint8_t, name_length + 1>;

// A name copied in as two pieces, its first eight bytes and the other
// three with the 0: a name is compared and hashed word by word soon after,
// and a word read from bytes stored in smaller pieces waits for them all.
inline Name load(const uint8_t* at) {
    uint64_t head = 0;
    uint32_t tail = 0;
    std::memcpy(&head, at, sizeof head);
    std::memcpy(&tail, at + name_length - sizeof tail, sizeof tail);
    // The bytes at 7 to 10 held as those at 8 to 10 and a 0.
    tail = std::endian::native == std::endian::little ? tail >> 8 : tail << 8;
    Name name;
    std::memcpy(name.data(), &head, sizeof head);
    std::memcpy(name.data() + sizeof head, &tail, sizeof tail);
    return name;
}

// A name copied out as its first eight bytes, two and one: each piece is
// read from within one of the two stores that made the name (see load),
// where an 11-byte copy reads its last bytes across both, and waits.
inline void store(const Name& name, uint8_t* out) {
    std::memcpy(out, name.data(), 8);
    std::memcpy(out + 8, name.data() + 8, 2);
    out[10] = name[10];
}

// Where byte i of eight bytes loaded as one word lies in the word: its
// shift, on either byte order.
constexpr unsigned byte_shift(std::size_t i) {
    return static_cast<unsigned>(std::endian::native == std::endian::little ? 8 * i : 56 - 8 * i);
}

// For each count of bytes kept, a mask of the first so many bytes of eight
// loaded as one word.
constexpr std::array<uint64_t, base_length> kept_masks = [] {
    std::array<uint64_t, base_length> masks{};
    for (std::size_t kept = 0; kept < base_length; ++kept) {
        for (std::size_t k = 0; k < kept; ++k) {
            masks[kept] |= uint64_t{0xFF} << byte_shift(k);
        }
    }
    return masks;
}();

// The first and the last tail of so many digits.
constexpr uint32_t first_tail(std::size_t digits) {
    uint32_t n = 1;
    for (std::size_t k = 1; k < digits; ++k) {
        n *= 10;
    }
    return n;
}
constexpr uint32_t last_tail(std::size_t digits) {
    return first_tail(digits + 1) - 1;
}

// How many bytes of the basis stand before a tail of so many digits: its
// name up to the first blank, and no more than leaves room for the tail.
// A basis holds no blank before the end of its name (blanks are dropped
// from names, and the first byte is never one), so the count is found
// from the room down.
inline std::size_t kept_before_tail(const uint8_t* basis, std::size_t digits) {
    std::size_t kept = base_length - 1 - digits;
    while (kept > 0 && basis[kept - 1] == ' ') {
        --kept;
    }
    return kept;
}
inline std::size_t kept_before_tail(const Name& basis, std::size_t digits) {
    return kept_before_tail(basis.data(), digits);
}

// The number of digits of a tail.
inline std::size_t digit_count(uint32_t tail) {
    std::size_t digits = 1;
    while (digits < most_digits && tail > last_tail(digits)) {
        ++digits;
    }
    return digits;
}

// The basis with "~number" after its first kept bytes, and blanks after
// it to the extension. The eight bytes are made in one word: a word read
// from bytes stored one by one waits for every one of the stores, and the
// name is read as words soon after (the README's performance section has
// the gain).
inline Name with_tail(const Name& basis, std::size_t kept, uint32_t number) {
    constexpr uint64_t blanks = 0x2020202020202020;
    const auto in_blanks = [](unsigned byte, std::size_t at) {
        return static_cast<uint64_t>(byte ^ ' ') << byte_shift(at);
    };
    uint64_t tail = blanks ^ in_blanks('~', kept);
    for (std::size_t k = kept + digit_count(number); k > kept; --k, number /= 10) {
        tail ^= in_blanks('0' + number % 10, k);
    }
    uint64_t head = 0;
    std::memcpy(&head, basis.data(), sizeof head);
    const uint64_t mask = kept_masks[kept];
    head = (head & mask) | (tail & ~mask);
    Name name = basis;
    std::memcpy(name.data(), &head, sizeof head);
    return name;
}

// True for a name that may need a tail: one whose basis may be taken.
constexpr bool needs_tail(NameStart start) {
    return start == NameStart::lossless || start == NameStart::tail;
}

} // namespace dos::host::tail_names
