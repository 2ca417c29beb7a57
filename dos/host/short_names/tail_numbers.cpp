/*
 * Settles the claims that the last run's bitmap cannot answer alone. The stem leads through a hash
 * table to its run, and the number is looked for in that run's bitmap, then among the scattered
 * keys, before it is recorded in one of the two. Both tables probe linearly from a masked hash, so
 * their sizes stay powers of two and some slot stays free to end a search.
 */
#include "dos/host/short_names/tail_numbers.h"

namespace dos::host {

namespace {

// The tables mask off all but the low bits, so the shifts bring the high bits down into them.
uint64_t mix(uint64_t x) {
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDu;
    x ^= x >> 33;
    x *= 0xC4CEB9FE1A85EC53u;
    x ^= x >> 33;
    return x;
}

uint64_t stem_hash(TailStem stem) {
    return mix(stem.name * 0x9E3779B97F4A7C15u ^ stem.extension);
}

// A bitmap may grow to cover a number only while it holds at most this
// many words per number taken (and one more): a run of tails given out in
// turn fills every bit, numbers far apart go to the hash set.
constexpr std::size_t words_per_number = 4;

// Open-addressed tables grow once two thirds full.
bool crowded(std::size_t used, std::size_t size) {
    // With 64 slots the 43rd entry makes a table grow: 43 * 3 = 129 is over 128.
    return used * 3 > size * 2;
}

} // namespace

// Finds the stem's run or adds an empty one, and leaves last_run_ at it either way. The reference
// holds only until another run is added, which may move them all.
TailNumbers::Run& TailNumbers::run_of(TailStem stem) {
    if (!runs_.empty() && runs_[last_run_].stem == stem) {
        return runs_[last_run_];
    }
    std::size_t mask = run_slots_.size() - 1;
    std::size_t slot = stem_hash(stem) & mask;
    while (run_slots_[slot] != 0) {
        const std::size_t run = run_slots_[slot] - 1;
        if (runs_[run].stem == stem) {
            last_run_ = run;
            return runs_[run];
        }
        slot = (slot + 1) & mask;
    }
    if (crowded(runs_.size() + 1, run_slots_.size())) {
        std::vector<uint32_t> bigger(run_slots_.size() * 2);
        mask = bigger.size() - 1;
        for (std::size_t run = 0; run < runs_.size(); ++run) {
            std::size_t s = stem_hash(runs_[run].stem) & mask;
            while (bigger[s] != 0) {
                s = (s + 1) & mask;
            }
            bigger[s] = static_cast<uint32_t>(run + 1);
        }
        run_slots_.swap(bigger);
        // The free slot found above belonged to the old table, so it is searched for again.
        slot = stem_hash(stem) & mask;
        while (run_slots_[slot] != 0) {
            slot = (slot + 1) & mask;
        }
    }
    runs_.push_back(Run{stem, 0, 0, 0, {}});
    run_slots_[slot] = static_cast<uint32_t>(runs_.size());
    last_run_ = runs_.size() - 1;
    return runs_.back();
}

bool TailNumbers::scattered_has(std::size_t run, uint32_t number) const {
    // The 1 added keeps run 0 with number 0 from looking like a free slot.
    const uint64_t key = (static_cast<uint64_t>(run) << 32 | number) + 1;
    const std::size_t mask = scattered_.size() - 1;
    for (std::size_t slot = mix(key) & mask; scattered_[slot] != 0; slot = (slot + 1) & mask) {
        if (scattered_[slot] == key) {
            return true;
        }
    }
    return false;
}

// Does not look for duplicates: the number must not be in the set yet.
void TailNumbers::scatter(std::size_t run, uint32_t number) {
    if (crowded(scattered_count_ + 1, scattered_.size())) {
        std::vector<uint64_t> bigger(scattered_.size() * 2);
        const std::size_t mask = bigger.size() - 1;
        for (const uint64_t key : scattered_) {
            if (key != 0) {
                std::size_t slot = mix(key) & mask;
                while (bigger[slot] != 0) {
                    slot = (slot + 1) & mask;
                }
                bigger[slot] = key;
            }
        }
        scattered_.swap(bigger);
    }
    const uint64_t key = (static_cast<uint64_t>(run) << 32 | number) + 1;
    const std::size_t mask = scattered_.size() - 1;
    std::size_t slot = mix(key) & mask;
    while (scattered_[slot] != 0) {
        slot = (slot + 1) & mask;
    }
    scattered_[slot] = key;
    ++scattered_count_;
}

bool TailNumbers::claim_elsewhere(TailStem stem, uint32_t number) {
    Run& run = run_of(stem);
    const std::size_t run_index = last_run_;
    if (run.taken == 0) {
        // Rounded down to a whole word: a first number of 100 starts the bitmap at 64 and sets bit
        // 36. Later numbers below that start are scattered.
        run.first = number & ~uint32_t{63};
    }
    const bool after_first = number >= run.first;
    const std::size_t offset = after_first ? number - run.first : 0;
    const std::size_t word = offset / 64;
    const uint64_t bit = uint64_t{1} << (offset % 64);
    if (after_first && word < run.bits.size() && (run.bits[word] & bit) != 0) {
        return false;
    }
    // Asked even where the bitmap covers the number: it may have been scattered before the bitmap
    // grew that far, and is not moved.
    if (run.scattered != 0 && scattered_has(run_index, number)) {
        return false;
    }
    ++run.taken;
    // With first at 64 and one number taken, 400 lies in word 5, under 4 * 2, and the bitmap
    // grows; 600 in its place lies in word 8 and is scattered.
    if (after_first && (word < run.bits.size() || word < words_per_number * run.taken)) {
        if (word >= run.bits.size()) {
            run.bits.resize(word + 1);
        }
        run.bits[word] |= bit;
        return true;
    }
    scatter(run_index, number);
    ++run.scattered;
    return true;
}

} // namespace dos::host
