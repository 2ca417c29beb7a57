#include "dos/host/drives/directory_snapshot.h"

#include <cstdint>
#include <new>
#include <sys/mman.h>
#include <utility>

namespace dos::host {

namespace {

constexpr std::size_t huge_page = std::size_t{2} << 20;
// The entries start this far before a huge-page boundary: a small directory
// touches a few ordinary pages there, and a large one runs on into huge
// pages, which take far fewer page faults than the ordinary pages they
// stand for.
constexpr std::size_t head_bytes = std::size_t{512} << 10;
// Address space taken at first; only the pages touched cost memory.
constexpr std::size_t first_reserve = std::size_t{64} << 20;

std::uintptr_t huge_align(std::uintptr_t at) {
    return (at + huge_page - 1) & ~(huge_page - 1);
}

// Only a hint: without transparent huge pages the entries keep ordinary
// pages.
void advise_huge(void* map, std::size_t map_size, const void* entries) {
    const auto from = huge_align(reinterpret_cast<std::uintptr_t>(entries));
    const auto end = (reinterpret_cast<std::uintptr_t>(map) + map_size) & ~(huge_page - 1);
    if (from < end) {
        ::madvise(reinterpret_cast<void*>(from), end - from, MADV_HUGEPAGE);
    }
}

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
        // Room to put the entries head_bytes before a huge-page boundary.
        const std::size_t size = first_reserve + 2 * huge_page;
        void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p == MAP_FAILED) {
            throw std::bad_alloc();
        }
        const auto start = huge_align(reinterpret_cast<std::uintptr_t>(p)) + huge_page - head_bytes;
        map_ = p;
        map_size_ = size;
        entries_ = reinterpret_cast<SnapshotEntry*>(start);
    } else {
        // The pages move with the mapping; none is copied.
        const std::size_t offset =
            reinterpret_cast<std::uintptr_t>(entries_) - reinterpret_cast<std::uintptr_t>(map_);
        void* p = ::mremap(map_, map_size_, 2 * map_size_, MREMAP_MAYMOVE);
        if (p == MAP_FAILED) {
            throw std::bad_alloc();
        }
        map_ = p;
        map_size_ *= 2;
        entries_ = reinterpret_cast<SnapshotEntry*>(static_cast<char*>(p) + offset);
    }
    const std::size_t offset =
        reinterpret_cast<std::uintptr_t>(entries_) - reinterpret_cast<std::uintptr_t>(map_);
    capacity_ = (map_size_ - offset) / sizeof(SnapshotEntry);
    advise_huge(map_, map_size_, entries_);
}

void DirectorySnapshot::clear() {
    if (map_ != nullptr) {
        ::munmap(map_, map_size_);
    }
    map_ = nullptr;
    map_size_ = 0;
    entries_ = nullptr;
    capacity_ = 0;
    size_ = 0;
    written_ = 0;
    details_ = {};
}

} // namespace dos::host
