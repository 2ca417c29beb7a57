#include "dos/host/short_names/lone_keys.h"

#include <limits>

namespace dos::host {

namespace {

// The bits of a slot number: 2^bits slots, at least eight a key.
unsigned slot_bits(std::size_t keys) {
    constexpr unsigned size_bits = std::numeric_limits<std::size_t>::digits;
    unsigned bits = 5; // 32 slots, a byte of four for each 8 bytes
    while (bits < size_bits - 1 && (std::size_t{1} << bits) / 8 < keys) {
        ++bits;
    }
    return bits;
}

} // namespace

LoneKeys::LoneKeys(std::size_t keys)
    : shift_(std::numeric_limits<std::size_t>::digits - slot_bits(keys)),
      block_((std::size_t{1} << slot_bits(keys)) / 4),
      cells_(static_cast<uint8_t*>(block_.data())) {}

} // namespace dos::host
