// A hash table of byte-array keys, each with a value, in one array: open
// addressing with linear probing. Sized for the keys a caller expects, it
// grows only when more come. Keys are never taken out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace dos::host {

// The value of a table that is a set.
struct NoValue {};

// Key is a std::array of bytes; the all-zero key marks a free slot and is
// never put in.
template <class Key, class Value = NoValue> class HashTable {
  public:
    explicit HashTable(std::size_t expected = 0) : slots_(capacity_for(expected)) {}

    // The value of key, and true if the key was put in just now, with
    // value as its value.
    std::pair<Value*, bool> insert(const Key& key, const Value& value = Value{}) {
        Slot* slot = find(key);
        if (same(slot->key, key)) {
            return {&slot->value, false};
        }
        if ((used_ + 1) * 4 > slots_.size() * 3) {
            grow();
            slot = find(key);
        }
        ++used_;
        *slot = {key, value};
        return {&slot->value, true};
    }

    std::size_t size() const { return used_; }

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

    // hash % size without the division: the hash's top 32 bits scaled to
    // the size (which is below 2^32). Measured on 200,000 random
    // 16-hex-digit names (bench/drives_bench.sh's "hex" mix), drivelist
    // with this and with hash % size run in turn: a median ratio of 0.94
    // over 25 runs, 0.98 over 31.
    static std::size_t bucket(std::size_t hash, std::size_t size) {
        return static_cast<std::size_t>(((static_cast<uint64_t>(hash) >> 32) * size) >> 32);
    }

    // A memcmp of a known size, which the compiler does in place.
    static bool same(const Key& a, const Key& b) {
        return std::memcmp(a.data(), b.data(), sizeof(Key)) == 0;
    }

    // The key's slot, or the free slot where it would go.
    Slot* find(const Key& key) {
        std::size_t i = bucket(hash(key), slots_.size());
        while (!same(slots_[i].key, key) && !same(slots_[i].key, Key{})) {
            i = i + 1 == slots_.size() ? 0 : i + 1;
        }
        return &slots_[i];
    }

    void grow() {
        std::vector<Slot> old(2 * slots_.size());
        old.swap(slots_);
        for (const Slot& s : old) {
            if (!same(s.key, Key{})) {
                *find(s.key) = s;
            }
        }
    }

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

} // namespace dos::host
