/*
 * Maps zeroed memory for a block and, from 2 MiB up, aligns its start so that the kernel can use
 * huge pages. map_ and map_size_ describe the whole mapping, which is what munmap needs, while
 * data_ is where the usable bytes begin. Moves carry all three together.
 */
#include "dos/host/short_names/zeroed_block.h"

#include <cstdint>
#include <new>
#include <sys/mman.h>
#include <utility>

namespace dos::host {

namespace {

constexpr std::size_t huge_page = std::size_t{2} << 20;

} // namespace

ZeroedBlock::ZeroedBlock(std::size_t bytes) {
    // A large block starts on a huge-page boundary: room for the move.
    const bool large = bytes >= huge_page;
    // The extra 2 MiB pays for the alignment below, which skips at most one byte less than that.
    map_size_ = large ? bytes + huge_page : (bytes == 0 ? 1 : bytes);
    map_ = ::mmap(nullptr, map_size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map_ == MAP_FAILED) {
        map_ = nullptr;
        throw std::bad_alloc();
    }
    data_ = map_;
    if (large) {
        const auto at = reinterpret_cast<std::uintptr_t>(map_);
        // Rounds up to the next multiple of 2 MiB: a mapping at 5 MiB gets data_ at 6 MiB, one at
        // 6 MiB stays.
        data_ = reinterpret_cast<void*>((at + huge_page - 1) & ~(huge_page - 1));
        // Only a hint: without transparent huge pages the block keeps
        // ordinary pages.
        ::madvise(data_, bytes & ~(huge_page - 1), MADV_HUGEPAGE);
    }
}

ZeroedBlock::~ZeroedBlock() {
    if (map_ != nullptr) {
        ::munmap(map_, map_size_);
    }
}

ZeroedBlock::ZeroedBlock(ZeroedBlock&& other) noexcept
    : map_(std::exchange(other.map_, nullptr)), map_size_(std::exchange(other.map_size_, 0)),
      data_(std::exchange(other.data_, nullptr)) {}

ZeroedBlock& ZeroedBlock::operator=(ZeroedBlock&& other) noexcept {
    if (this != &other) {
        if (map_ != nullptr) {
            ::munmap(map_, map_size_);
        }
        map_ = std::exchange(other.map_, nullptr);
        map_size_ = std::exchange(other.map_size_, 0);
        data_ = std::exchange(other.data_, nullptr);
    }
    return *this;
}

} // namespace dos::host
