// A table of big-endian entries in a container file (a qcow2 L1 table, a
// VHD block table), read an entry at a time where a read needs it: the
// pages the last reads met are kept, so that memory goes with what is read,
// never with the size the header gives the table.
#pragma once

#include "dos/host/drives/image_reader.h"

#include <array>
#include <cstdint>

namespace dos::host {

class TablePages {
  public:
    // entries entries of entry_bytes bytes (4 or 8) from byte at of file,
    // which must outlive it; the caller has checked that they lie in it.
    TablePages(ImageReader& file, uint64_t at, uint64_t entries, uint32_t entry_bytes)
        : file_(file), at_(at), entries_(entries), entry_bytes_(entry_bytes) {}

    uint64_t entries() const { return entries_; }
    // Entry index, in value; false past the table's end or where its page
    // cannot be read.
    bool entry(uint64_t index, uint64_t& value);

  private:
    static constexpr uint32_t page_bytes = 4096;
    static constexpr std::size_t page_count = 4;

    struct Page {
        uint64_t first = 0; // the index of its first entry
        uint64_t count = 0; // entries held; 0: none
        std::array<uint8_t, page_bytes> bytes{};
    };

    ImageReader& file_;
    uint64_t at_;
    uint64_t entries_;
    uint32_t entry_bytes_;
    std::array<Page, page_count> pages_{};
    std::size_t next_ = 0; // the page the next miss replaces
    std::size_t last_ = 0; // the page the last entry came from
};

} // namespace dos::host
