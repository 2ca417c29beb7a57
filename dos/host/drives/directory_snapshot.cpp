/*
 * Manages the memory under a snapshot: one page mapping for the entries, made at the first growth
 * and doubled when full, and a vector for the details. Moving hands both over and leaves the
 * source empty, so that a mapping has one owner and is released once. The count of entries ever
 * written travels with the mapping, as it tells which slots may no longer be zero.
 */
#include "dos/host/drives/directory_snapshot.h"

#include "dos/host/drives/snapshot_pages.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace dos::host {

namespace {

// Address space taken at first; only the pages touched cost memory.
constexpr std::size_t first_reserve = std::size_t{64} << 20;

} // namespace

DirectorySnapshot::~DirectorySnapshot() {
    clear();
}

DirectorySnapshot::DirectorySnapshot(DirectorySnapshot&& other) noexcept
    : map_(std::exchange(other.map_, nullptr)), map_size_(std::exchange(other.map_size_, 0)),
      entries_(std::exchange(other.entries_, nullptr)),
      capacity_(std::exchange(other.capacity_, 0)), size_(std::exchange(other.size_, 0)),
      written_(std::exchange(other.written_, 0)), details_(std::exchange(other.details_, {})) {}

DirectorySnapshot& DirectorySnapshot::operator=(DirectorySnapshot&& other) noexcept {
    if (this != &other) {
        clear();
        map_ = std::exchange(other.map_, nullptr);
        map_size_ = std::exchange(other.map_size_, 0);
        entries_ = std::exchange(other.entries_, nullptr);
        capacity_ = std::exchange(other.capacity_, 0);
        size_ = std::exchange(other.size_, 0);
        written_ = std::exchange(other.written_, 0);
        details_ = std::exchange(other.details_, {});
    }
    return *this;
}

void DirectorySnapshot::grow() {
    if (map_ == nullptr) {
        map_ = reserve_pages(first_reserve);
        map_size_ = first_reserve;
    } else {
        // The size is doubled only after the call returns, so an exception from it leaves the old
        // mapping and its size in agreement.
        map_ = grow_pages(map_, map_size_, 2 * map_size_);
        map_size_ *= 2;
    }
    entries_ = static_cast<SnapshotEntry*>(map_);
    // Rounded down to whole entries: the first 64 MiB hold 5592405 of 12 bytes.
    capacity_ = map_size_ / sizeof(SnapshotEntry);
}

void DirectorySnapshot::append(DirectorySnapshot&& later) {
    const std::size_t before = size_;
    // later's pages are given back as they are copied: the two together
    // hold little more than the one.
    constexpr std::size_t step = std::size_t{1} << chunk_shift;
    const std::size_t page = page_bytes();
    auto* const later_bytes = static_cast<uint8_t*>(later.map_);
    std::size_t given_back = 0;
    for (std::size_t from = 0; from < later.size_; from += step) {
        const std::size_t count = std::min(step, later.size_ - from);
        while (capacity_ - size_ < count) {
            grow();
        }
        std::memcpy(entries_ + size_, later.entries_ + from, count * sizeof(SnapshotEntry));
        size_ += count;
        // The copied slots are no longer zero; without this, add() after a removal would hand one
        // out with its old bytes.
        written_ = std::max(written_, size_);
        // Only whole pages can go back. With 4096-byte pages a full step of 4096 entries is 49152
        // bytes, or 12 pages; with 64 KiB pages the first step rounds down to 0 and its page waits
        // for the next.
        const std::size_t copied = (from + count) * sizeof(SnapshotEntry) / page * page;
        if (copied > given_back) {
            give_back_pages(later_bytes + given_back, copied - given_back);
            given_back = copied;
        }
    }
    if (!later.details_.empty()) {
        // Details may cover fewer entries than there are, so the gap is filled with zeros to keep
        // the indices in step: with 10 entries here, 3 of them with details, later's first lands
        // at 10 and 3 to 9 are zero.
        details_.resize(before + later.details_.size());
        std::copy(later.details_.begin(), later.details_.end(), details_.begin() + before);
    }
    later.clear();
}

void DirectorySnapshot::clear() {
    if (map_ != nullptr) {
        release_pages(map_, map_size_);
    }
    map_ = nullptr;
    map_size_ = 0;
    entries_ = nullptr;
    capacity_ = 0;
    size_ = 0;
    // Goes back to 0 only along with the mapping, since the pages of the next one come zeroed.
    written_ = 0;
    details_ = {};
}

} // namespace dos::host
