/*
 * Builds a flat disk image in memory from separately recorded sectors. lay_out_sectors takes the
 * sector size and numbering from the first track and the head and cylinder counts from all
 * sectors, then copies each fitting sector to its computed place in a zero-filled buffer. A
 * MemoryImage takes over that buffer and serves reads from it.
 */
#include "dos/host/drives/sector_image.h"

#include <algorithm>
#include <cstring>

namespace dos::host {

namespace {

class MemoryImage : public ImageReader {
  public:
    explicit MemoryImage(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    uint64_t size() const override { return bytes_.size(); }
    bool read(uint64_t offset, uint8_t* out, std::size_t length) override {
        // The first test keeps the subtraction from going below zero.
        if (offset > bytes_.size() || length > bytes_.size() - offset) {
            return false;
        }
        std::memcpy(out, bytes_.data() + offset, length);
        return true;
    }

  private:
    std::vector<uint8_t> bytes_;
};

struct Geometry {
    uint32_t size = 0;
    unsigned first = 0; // the lowest sector number of a track
    unsigned count = 0; // sectors a track
    unsigned heads = 0;
    unsigned cylinders = 0;
};

bool on_first_track(const RecordedSector& s) {
    return s.cylinder == 0 && s.head == 0;
}

// The geometry of the first track; false when it has a hole.
bool first_track_geometry(const std::vector<RecordedSector>& sectors, Geometry& g) {
    const auto first = std::find_if(sectors.begin(), sectors.end(), on_first_track);
    if (first == sectors.end()) {
        return false;
    }
    g.size = first->size;
    // Both bounds are sure to be replaced, since the sector found above passes the test in the
    // loop.
    unsigned low = 255;
    unsigned high = 0;
    std::vector<bool> present(256, false);
    for (const RecordedSector& s : sectors) {
        if (on_first_track(s) && s.size == g.size) {
            low = std::min<unsigned>(low, s.number);
            high = std::max<unsigned>(high, s.number);
            // When a number is recorded twice, one copy with data is enough to fill its place.
            present[s.number] = present[s.number] || !s.bytes.empty();
        }
    }
    g.first = low;
    g.count = high - low + 1;
    for (unsigned n = low; n <= high; ++n) {
        if (!present[n]) {
            return false;
        }
    }
    for (const RecordedSector& s : sectors) {
        // Heads and cylinders count from 0, so the highest number plus one is the count.
        g.heads = std::max<unsigned>(g.heads, s.head + 1U);
        g.cylinders = std::max<unsigned>(g.cylinders, s.cylinder + 1U);
    }
    return true;
}

} // namespace

bool read_recorded_file(ImageReader& file, std::vector<uint8_t>& bytes) {
    // Tested before the resize, so an oversized file never causes a large allocation.
    if (file.size() > 2 * largest_sector_image) {
        return false;
    }
    bytes.resize(static_cast<std::size_t>(file.size()));
    // An empty file succeeds with no bytes.
    return bytes.empty() || file.read(0, bytes.data(), bytes.size());
}

std::unique_ptr<ImageReader> lay_out_sectors(const std::vector<RecordedSector>& sectors,
                                             const char*& refusal) {
    Geometry g;
    if (sectors.empty()) {
        refusal = "the image holds no sectors";
        return nullptr;
    }
    if (!first_track_geometry(sectors, g)) {
        refusal = "the image's sectors leave holes in its first track";
        return nullptr;
    }
    const uint64_t track_bytes = uint64_t{g.size} * g.count;
    // Cannot overflow: a size below 2^32 times at most 256 sectors, 256 heads and 256 cylinders
    // stays below 2^56.
    const uint64_t total = track_bytes * g.heads * g.cylinders;
    if (total > largest_sector_image) {
        refusal = "too large for a floppy image: more than 64 MiB of sectors";
        return nullptr;
    }
    std::vector<uint8_t> raw(total, 0);
    for (const RecordedSector& s : sectors) {
        // The length test also drops sectors without data and keeps each copy within its own slot.
        if (s.size != g.size || s.bytes.size() != s.size || s.number < g.first ||
            s.number - g.first >= g.count) {
            continue;
        }
        // With 512-byte sectors 1 to 9 and 2 heads, cylinder 1, head 0, sector 3 lands at 2 * 4608
        // + 2 * 512 = 10240. A later duplicate overwrites an earlier one.
        const uint64_t at = (uint64_t{s.cylinder} * g.heads + s.head) * track_bytes +
                            uint64_t{s.number - g.first} * g.size;
        std::copy(s.bytes.begin(), s.bytes.end(), raw.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return std::make_unique<MemoryImage>(std::move(raw));
}

} // namespace dos::host
