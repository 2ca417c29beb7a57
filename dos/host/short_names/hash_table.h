// A hash table of byte-array keys, each with a value, in one array: open
// addressing with linear probing. Sized for the keys a caller expects, it
// grows only when more come. Keys are never taken out.
#pragma once

#include "dos/host/short_names/zeroed_block.h"
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string_view>
#include <type_traits>
#include <utility>

namespace dos::host {

// True when two keys of 8 to 16 bytes are the same, compared as the first
// eight bytes and the rest: a key just made lies in the stores that made
// it (load in tail_names.h), and a read that spans two of them waits for
// both.
template <class Key> bool same_key(const Key& a, const Key& b) {
    static_assert(sizeof(Key) >= 8 && sizeof(Key) <= 16);
    return std::memcmp(a.data(), b.data(), 8) == 0 &&
           std::memcmp(a.data() + 8, b.data() + 8, sizeof(Key) - 8) == 0;
}

// The value of a table that is a set.
struct NoValue {};

// Key is a std::array of bytes; the all-zero key marks a free slot and is
// never put in.
template <class Key, class Value = NoValue> class HashTable {
  public:
    explicit HashTable(std::size_t expected = 0)
        : size_(capacity_for(expected)), block_(size_ * sizeof(Slot)),
          slots_(static_cast<Slot*>(block_.data())) {}
    // Sized for the keys expected, and once they are more, straight for as
    // many as at_most: a table whose keys may be few or many starts small,
    // and grows at most once before it holds at_most.
    HashTable(std::size_t expected, std::size_t at_most) : HashTable(expected) {
        grow_to_ = capacity_for(at_most);
    }

    // The value of key, and true if the key was put in just now, with
    // value as its value.
    std::pair<Value*, bool> insert(const Key& key, const Value& value = Value{}) {
        Slot* slot = find(key);
        if (same_key(slot->key, key)) {
            return {&slot->value, false};
        }
        if ((used_ + 1) * 4 > size_ * 3) {
            grow();
            slot = find(key);
        }
        ++used_;
        *slot = {key, value};
        return {&slot->value, true};
    }

    std::size_t size() const { return used_; }
    // The number of slots: a value stays where insert put it until this
    // changes.
    std::size_t capacity() const { return size_; }

    // Asks for the cache line where key is looked for first, for an insert
    // a little later: a large table is touched all over, one miss a key.
    void prefetch(const Key& key) const { __builtin_prefetch(&slots_[bucket(hash(key), size_)]); }

  private:
    struct Slot {
        Key key{};
        [[no_unique_address]] Value value{};
    };

    // Three quarters full at most with the keys expected.
    static std::size_t capacity_for(std::size_t expected) { return expected + expected / 3 + 16; }

    static std::size_t hash(const Key& key) {
        return std::hash<std::string_view>{}(
            std::string_view(reinterpret_cast<const char*>(key.data()), key.size()));
    }

    // hash % size without the division: the hash's top 32 bits (all of a
    // 32-bit size_t's hash) scaled to the size (which is below 2^32). A
    // division per lookup shows on names that all need the table; the
    // README's performance section has the figures.
    static std::size_t bucket(std::size_t hash, std::size_t size) {
        constexpr int hash_bits = std::numeric_limits<std::size_t>::digits;
        const uint64_t top = static_cast<uint64_t>(hash) >> (hash_bits - 32);
        return static_cast<std::size_t>((top * size) >> 32);
    }

    // The key's slot, or the free slot where it would go.
    Slot* find(const Key& key) {
        std::size_t i = bucket(hash(key), size_);
        while (!same_key(slots_[i].key, key) && !same_key(slots_[i].key, Key{})) {
            i = i + 1 == size_ ? 0 : i + 1;
        }
        return &slots_[i];
    }

    void grow() {
        const std::size_t old_size = std::exchange(size_, std::max(2 * size_, grow_to_));
        ZeroedBlock old = std::exchange(block_, ZeroedBlock(size_ * sizeof(Slot)));
        const Slot* const old_slots = std::exchange(slots_, static_cast<Slot*>(block_.data()));
        for (std::size_t k = 0; k < old_size; ++k) {
            if (!same_key(old_slots[k].key, Key{})) {
                *find(old_slots[k].key) = old_slots[k];
            }
        }
    }

    // The slots lie in memory the kernel gave zeroed: a slot of zero bytes
    // is a free one.
    static_assert(std::is_trivially_copyable_v<Key> && std::is_trivially_copyable_v<Value>);
    std::size_t size_;
    ZeroedBlock block_;
    Slot* slots_;
    std::size_t used_ = 0;
    std::size_t grow_to_ = 0; // the size of the first growth, at the least
};

} // namespace dos::host
