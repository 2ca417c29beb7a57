// The numeric tails taken, stem by stem. A short name of the form
// "<stem>~<number>" is kept here as its stem (the bytes before the "~" and
// the extension) and its number, so that the many tails of one stem, given
// out one after another, sit side by side in a bitmap rather than scattered
// over a hash table. Numbers far from a stem's run go to a hash set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dos::host {

// A stem: up to 7 name bytes (the bytes past it 0) and the 3 extension
// bytes, each word holding its bytes from the lowest up.
struct TailStem {
    uint64_t name;
    uint32_t extension;

    bool operator==(const TailStem&) const = default;
};

class TailNumbers {
  public:
    // Takes number for stem: true if no one had it yet.
    bool claim(TailStem stem, uint32_t number) {
        // Most often the stem of the last claim, within its bitmap.
        if (!runs_.empty()) {
            Run& run = runs_[last_run_];
            if (run.stem == stem && run.scattered == 0 && number >= run.first) {
                const std::size_t offset = number - run.first;
                const std::size_t word = offset / 64;
                if (word < run.bits.size()) {
                    const uint64_t bit = uint64_t{1} << (offset % 64);
                    if ((run.bits[word] & bit) != 0) {
                        return false;
                    }
                    run.bits[word] |= bit;
                    ++run.taken;
                    return true;
                }
            }
        }
        return claim_elsewhere(stem, number);
    }

  private:
    // One stem's numbers: a bitmap from first on, grown as its run grows;
    // scattered is how many of its numbers are in the hash set instead.
    struct Run {
        TailStem stem;
        uint32_t first = 0;
        uint32_t scattered = 0;
        std::size_t taken = 0;
        std::vector<uint64_t> bits;
    };

    bool claim_elsewhere(TailStem stem, uint32_t number);
    Run& run_of(TailStem stem);
    bool scattered_has(std::size_t run, uint32_t number) const;
    void scatter(std::size_t run, uint32_t number);

    std::vector<Run> runs_;
    std::vector<uint32_t> run_slots_ = std::vector<uint32_t>(64); // run index + 1, 0 free
    std::size_t last_run_ = 0;                                    // the run of the last claim
    std::vector<uint64_t> scattered_ = std::vector<uint64_t>(64); // run << 32 | number, + 1
    std::size_t scattered_count_ = 0;
};

} // namespace dos::host
