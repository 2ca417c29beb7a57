// VFAT long names: the long-name entries (attribute 0Fh) that stand before
// a short entry, last part first, each holding 13 UTF-16 code units and the
// checksum of the short name they belong to.
#pragma once

#include <cstdint>
#include <string>

namespace dos::host {

// The checksum of an 11-byte short name that its long-name entries carry.
uint8_t short_name_checksum(const uint8_t* name11);

// Gathers the long-name entries of a directory in order.
class LongNameReader {
  public:
    // A long-name entry (32 bytes).
    void take_part(const uint8_t* entry);
    // Any other entry ends the run of parts.
    void reset() { expected_ = 0; }
    // The long name (UTF-8) that the parts taken spell for the short entry,
    // or "" when they are incomplete, out of order or for another name.
    // Ends the run.
    std::string name_for(const uint8_t* short_entry);

  private:
    uint16_t units_[20 * 13] = {};
    uint8_t count_ = 0;    // parts the run has
    uint8_t expected_ = 0; // the number of the next part; 0: no run
    uint8_t checksum_ = 0;
};

} // namespace dos::host
