// The entries of one directory as a search sees them, kept compactly: a
// list of fixed-size records in one mapping that grows in place, so that a
// directory of many thousand files costs a few bytes per file and no
// copying as it grows. The time, date, cluster and size that only some
// entries carry are kept apart, and only once an entry has them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dos::host {

// One entry: its name and attribute, as a directory entry begins.
struct SnapshotEntry {
    uint8_t name[11]; // 8 name and 3 extension bytes, blank-padded
    uint8_t attribute;
};
static_assert(sizeof(SnapshotEntry) == 12);

// The rest of a directory entry that matters, in its byte order
// (little-endian fields): all zero for an entry that has none.
struct EntryDetails {
    uint8_t time[2];
    uint8_t date[2];
    uint8_t cluster[2];
    uint8_t size[4];
};
static_assert(sizeof(EntryDetails) == 10);

class DirectorySnapshot {
  public:
    DirectorySnapshot() = default;
    ~DirectorySnapshot();
    DirectorySnapshot(DirectorySnapshot&& other) noexcept;
    DirectorySnapshot& operator=(DirectorySnapshot&& other) noexcept;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    SnapshotEntry& operator[](std::size_t i) { return entries_[i]; }
    const SnapshotEntry& operator[](std::size_t i) const { return entries_[i]; }

    // A new entry at the end, all zero, left for the caller to fill in.
    // Throws std::bad_alloc when the kernel gives no memory.
    SnapshotEntry& add() {
        if (size_ == capacity_) {
            grow();
        }
        // The mapping's pages come zeroed, and an entry past the end is
        // written only here.
        SnapshotEntry& entry = entries_[size_++];
        if (size_ <= written_) {
            entry = SnapshotEntry{};
        } else {
            written_ = size_;
        }
        return entry;
    }
    // Takes back the last entry added.
    void remove_last() { shrink(size_ - 1); }

    // The details of entry i.
    EntryDetails details(std::size_t i) const {
        return i < details_.size() ? details_[i] : EntryDetails{};
    }
    // The details of the last entry added, left for the caller to fill in.
    EntryDetails& last_details() {
        details_.resize(size_);
        return details_.back();
    }

    // Drops every entry for which drop(entry, i) holds, i counting the
    // entries as they were, and keeps the others in order.
    template <class Predicate> void remove_if(Predicate drop) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < size_; ++i) {
            if (!drop((*this)[i], i)) {
                if (kept != i) {
                    (*this)[kept] = (*this)[i];
                    if (kept < details_.size()) {
                        details_[kept] = details(i);
                    }
                }
                ++kept;
            }
        }
        shrink(kept);
    }
    void clear();

    // The entries of later after these, in order, with their details;
    // later is left empty. Throws std::bad_alloc when the kernel gives no
    // memory.
    void append(DirectorySnapshot&& later);

    // Seen as chunks of 2^chunk_shift entries, one after another;
    // chunk_start(k) is where the k-th begins.
    static constexpr unsigned chunk_shift = 12;
    std::size_t chunk_count() const {
        return (size_ + (std::size_t{1} << chunk_shift) - 1) >> chunk_shift;
    }
    SnapshotEntry* chunk_start(std::size_t k) { return entries_ + (k << chunk_shift); }

  private:
    void grow();
    void shrink(std::size_t count) {
        size_ = count;
        if (details_.size() > size_) {
            details_.resize(size_);
        }
    }

    void* map_ = nullptr;
    std::size_t map_size_ = 0;
    SnapshotEntry* entries_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
    std::size_t written_ = 0;           // entries ever handed out since the mapping was made
    std::vector<EntryDetails> details_; // of the first entries; past its end all zero
};

} // namespace dos::host
