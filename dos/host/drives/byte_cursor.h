// The bytes of an image held in memory, taken in order from a place on, as
// the readers of recorded floppies walk their tracks and sectors.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dos::host {

struct ByteCursor {
    const uint8_t* at;
    std::size_t left;

    // The next n bytes, or null (and nothing taken) when fewer are left.
    const uint8_t* take(std::size_t n) {
        if (n > left) {
            return nullptr;
        }
        const uint8_t* taken = at;
        at += n;
        left -= n;
        return taken;
    }
};

} // namespace dos::host
