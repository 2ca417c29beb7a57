// The names of a directory that may need a tail and whose one-digit stem
// ("ABCDEF~n.EXT") no other such name meets: each takes its tail alone, as
// if the stem were new, and the stem table need not hold its stem.
#pragma once

#include "dos/host/short_names/short_names.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dos::host {

class LoneStems {
  public:
    // Found only where so many names may need a tail (tailed) that a table
    // of their stems outgrows the caches, and where no stem can run past
    // its last tail; elsewhere no name is alone.
    LoneStems(const ShortNameList& names, std::size_t tailed);

    bool alone(std::size_t i) const {
        return !bits_.empty() && ((bits_[i / 64] >> (i % 64)) & 1u) != 0;
    }
    // How many names that may need a tail are not alone.
    std::size_t shared() const { return shared_; }

    // Gives each name that is alone its basis with "~1", where no name can
    // be taken but a tailed one: its stem's first tail is then free, and
    // no other name can take it, whatever the order. Returns how many.
    std::size_t give_first_tails(const ShortNameList& names) const;

  private:
    std::vector<uint64_t> bits_; // a bit a name, or none
    std::size_t shared_;
};

} // namespace dos::host
