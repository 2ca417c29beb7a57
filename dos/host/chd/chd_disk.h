// The logical bytes of a CHD file, read hunk by hunk through its map: a
// kept hunk decompressed by its codec and checked by its CRC-16, a copy of
// another hunk, a parent's units, zeros. The last few hunks are kept, as a
// directory is read a sector at a time, and the hunk after the one read is
// decompressed ahead. A hunk that cannot be read or fails its CRC fails the
// read.
#pragma once

#include "dos/host/chd/chd_header.h"
#include "dos/host/chd/chd_map.h"
#include "dos/host/chd/hunk_prefetch.h"
#include "dos/host/drives/image_reader.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace dos::host::chd {

class ChdDisk : public ImageReader {
  public:
    // file must outlive the disk unless the disk owns it (own_file); parent
    // is the disk of the CHD whose SHA-1 header names, where it has one.
    ChdDisk(ImageReader& file, Header header, std::vector<HunkEntry> map,
            std::unique_ptr<ChdDisk> parent = nullptr);
    uint64_t size() const override { return header_.logical_bytes; }
    bool read(uint64_t offset, uint8_t* out, std::size_t length) override;

    void own_file(std::unique_ptr<ImageReader> file) { owned_file_ = std::move(file); }

  private:
    struct Cached {
        uint64_t hunk = UINT64_MAX;
        std::vector<uint8_t> bytes;
        uint64_t used = 0; // when last read, to give up the oldest
    };
    static constexpr std::size_t cached_hunks = 4;

    const uint8_t* hunk(uint32_t index);
    bool kept(uint32_t index) const;
    void read_ahead(uint32_t index);
    bool fetch(uint32_t index, uint8_t* out, bool followed);
    // Safe beside the caller's thread: reads only the file and the map.
    bool decode_kept(const HunkEntry& e, uint8_t* out, std::vector<uint8_t>& kept) const;
    bool fetch_parent(uint64_t unit, uint8_t* out);

    std::unique_ptr<ImageReader> owned_file_;
    ImageReader& file_;
    Header header_;
    std::vector<HunkEntry> map_;
    std::unique_ptr<ChdDisk> parent_;
    std::array<Cached, cached_hunks> cache_;
    std::vector<uint8_t> kept_; // a hunk's bytes as the file keeps them
    uint64_t clock_ = 0;
    // Made at the first hunk read ahead; last, so that it stops first.
    std::unique_ptr<HunkPrefetch> prefetch_;
};

} // namespace dos::host::chd
