#include "dos/host/short_names/lone_stems.h"

#include "dos/host/short_names/lone_keys.h"
#include "dos/host/short_names/tail_names.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <vector>

namespace dos::host {

namespace {

using namespace tail_names;

// From this many names that may need a tail their stems are counted
// first: a table of fewer stems stays in the caches. The README's
// performance section has the gain.
constexpr std::size_t counted_from = 16384;

// True when some stem may run past its last tail, whose names past it
// meet other one-digit stems: the stem's 900,000 six-digit tails would
// all be taken, each by a name that begins with the stem's one byte.
bool may_pass_last_tail(const ShortNameList& names) {
    constexpr std::size_t six_digit_tails = last_tail(most_digits) - first_tail(most_digits) + 1;
    if (names.count < six_digit_tails) {
        return false;
    }
    std::array<std::size_t, 256> first{};
    for (std::size_t i = 0; i < names.count; ++i) {
        if (names.start(i) != NameStart::hidden) {
            ++first[names.name(i)[0]];
        }
    }
    return *std::max_element(first.begin(), first.end()) >= six_digit_tails;
}

// The hash of a basis's one-digit stem (its kept bytes and its extension),
// from two words, each mixed in by a multiplication whose top bits (the
// slot) depend on every bit of it. The bytes are read where they lie,
// with no key built first: the bytes of a key just built, read back as
// one word, wait for the stores that built it, and every name that may
// need a tail is hashed twice here (the README's performance section has
// the gain of the whole count).
std::size_t one_digit_stem_hash(const uint8_t* basis) {
    uint64_t name = 0;
    std::memcpy(&name, basis, sizeof name);
    const uint64_t mask = kept_masks[kept_before_tail(basis, 1)];
    const uint64_t extension = basis[base_length] | uint64_t{basis[base_length + 1]} << 8 |
                               uint64_t{basis[base_length + 2]} << 16;
    uint64_t h = ((name & mask) * 0x9E3779B97F4A7C15) ^ extension;
    h *= 0xC2B2AE3D27D4EB4F;
    h ^= h >> 29;
    constexpr int size_bits = std::numeric_limits<std::size_t>::digits;
    return static_cast<std::size_t>(h >> (64 - size_bits));
}

// The first names that may need a tail: true where they bring stems of
// their own, a quarter of them at the least. Elsewhere the names share
// their stems, and the stem table stays small without a count.
bool many_new_stems(const ShortNameList& names) {
    LoneKeys stems(counted_from);
    std::size_t counted = 0;
    std::size_t new_stems = 0;
    for (std::size_t i = 0; i < names.count && counted < counted_from; ++i) {
        if (needs_tail(names.start(i))) {
            new_stems += stems.count(one_digit_stem_hash(names.name(i))) ? 1 : 0;
            ++counted;
        }
    }
    return new_stems >= counted_from / 4;
}

// Up to this many names that may need a tail the count's table (2^21
// two-bit slots, 512 KiB) stays in the second-level cache, and the names
// are counted in the list's order; past it they are grouped first. The
// README's performance section has both sides of the line.
constexpr std::size_t grouped_from = std::size_t{1} << 18;

// A name that may need a tail, by the top 32 bits of its stem's hash (the
// slot of a table of up to 2^32 slots) and its place in the list.
struct HashedName {
    uint32_t hash;
    uint32_t index;
};

constexpr int hash_shift = std::numeric_limits<std::size_t>::digits - 32;

std::size_t widened(uint32_t hash) {
    return static_cast<std::size_t>(hash) << hash_shift;
}

// The names that may need a tail, grouped by the top byte of their stem's
// hash, in the list's order within a group: the slots of a group are one
// 256th of the count's table, and stay in the nearest cache while the
// group is counted and looked up. Taken in the list's order, each name
// reads a slot anywhere in a table that outgrows the caches at a few
// hundred thousand names (the README's performance section has the gain).
std::vector<HashedName> grouped_by_hash(const ShortNameList& names) {
    constexpr int group_shift = 24;
    std::array<std::size_t, (std::size_t{1} << (32 - group_shift)) + 1> at{};
    const auto hash_of = [&names](std::size_t i) {
        return static_cast<uint32_t>(one_digit_stem_hash(names.name(i)) >> hash_shift);
    };
    for (std::size_t i = 0; i < names.count; ++i) {
        if (needs_tail(names.start(i))) {
            ++at[(hash_of(i) >> group_shift) + 1];
        }
    }
    for (std::size_t g = 1; g < at.size(); ++g) {
        at[g] += at[g - 1];
    }
    std::vector<HashedName> grouped(at.back());
    for (std::size_t i = 0; i < names.count; ++i) {
        if (needs_tail(names.start(i))) {
            const uint32_t hash = hash_of(i);
            grouped[at[hash >> group_shift]++] = {hash, static_cast<uint32_t>(i)};
        }
    }
    return grouped;
}

} // namespace

LoneStems::LoneStems(const ShortNameList& names, std::size_t tailed) : shared_(tailed) {
    // A name's place is kept in 32 bits, and its slot in as many.
    constexpr std::size_t most_names = std::size_t{1} << 28;
    if (tailed < counted_from || names.count >= most_names || may_pass_last_tail(names) ||
        !many_new_stems(names)) {
        return;
    }
    bits_.assign((names.count + 63) / 64, 0);
    shared_ = 0;
    const auto mark = [this](bool alone, std::size_t i) {
        if (alone) {
            bits_[i / 64] |= uint64_t{1} << (i % 64);
        } else {
            ++shared_;
        }
    };
    LoneKeys stems(tailed);
    if (tailed <= grouped_from) {
        for (std::size_t i = 0; i < names.count; ++i) {
            if (needs_tail(names.start(i))) {
                stems.count(one_digit_stem_hash(names.name(i)));
            }
        }
        for (std::size_t i = 0; i < names.count; ++i) {
            if (needs_tail(names.start(i))) {
                mark(stems.alone(one_digit_stem_hash(names.name(i))), i);
            }
        }
        return;
    }
    const std::vector<HashedName> grouped = grouped_by_hash(names);
    for (const HashedName& name : grouped) {
        stems.count(widened(name.hash));
    }
    for (const HashedName& name : grouped) {
        mark(stems.alone(widened(name.hash)), name.index);
    }
}

std::size_t LoneStems::give_first_tails(const ShortNameList& names) const {
    std::size_t given = 0;
    for (std::size_t word = 0; word < bits_.size(); ++word) {
        for (uint64_t bits = bits_[word]; bits != 0; bits &= bits - 1) {
            uint8_t* name =
                names.name(word * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
            store(with_tail(load(name), kept_before_tail(name, 1), 1), name);
            ++given;
        }
    }
    return given;
}

} // namespace dos::host
