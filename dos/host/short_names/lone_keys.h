// Which of many keys were counted once, told by their hashes in two bits a
// slot: a compact stand-in for a table of the keys when most keys come
// once and the table would be larger than the caches.
#pragma once

#include "dos/host/short_names/zeroed_block.h"

#include <cstddef>
#include <cstdint>

namespace dos::host {

class LoneKeys {
  public:
    // Room for so many keys: eight slots a key at the least, so that few
    // keys that come once share their slot with another.
    explicit LoneKeys(std::size_t keys);

    // Counts a key by its hash, up to two; true when its slot was new.
    bool count(std::size_t hash) {
        uint8_t& cell = cell_of(hash);
        const unsigned at = place(hash);
        const unsigned counted = (cell >> at) & 3u;
        if (counted < 2) {
            cell = static_cast<uint8_t>(cell + (1u << at));
        }
        return counted == 0;
    }

    // True when the key's slot was counted once: no other key counted has
    // that hash's slot, the key itself included. A slot that two keys share
    // says false for both, which is never wrong, only slower for the
    // caller.
    bool alone(std::size_t hash) const { return ((cell_of(hash) >> place(hash)) & 3u) == 1; }

  private:
    std::size_t slot(std::size_t hash) const { return hash >> shift_; }
    uint8_t& cell_of(std::size_t hash) const { return cells_[slot(hash) / 4]; }
    unsigned place(std::size_t hash) const { return static_cast<unsigned>(slot(hash) % 4) * 2; }

    unsigned shift_; // a slot is the hash's top bits
    ZeroedBlock block_;
    uint8_t* cells_;
};

} // namespace dos::host
