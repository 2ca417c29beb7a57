/*
 * Backs each block with a private anonymous mapping of its own, which the kernel fills with zeros,
 * and hands that mapping on when the block is moved.
 */
#include "dos/host/short_names/zeroed_block.h"

#include <new>
#include <sys/mman.h>
#include <utility>

namespace dos::host {

// mmap refuses a length of 0, so an empty block maps one byte.
ZeroedBlock::ZeroedBlock(std::size_t bytes) : map_size_(bytes == 0 ? 1 : bytes) {
    map_ = ::mmap(nullptr, map_size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map_ == MAP_FAILED) {
        map_ = nullptr;
        throw std::bad_alloc();
    }
}

ZeroedBlock::~ZeroedBlock() {
    if (map_ != nullptr) {
        ::munmap(map_, map_size_);
    }
}

ZeroedBlock::ZeroedBlock(ZeroedBlock&& other) noexcept
    : map_(std::exchange(other.map_, nullptr)), map_size_(std::exchange(other.map_size_, 0)) {}

ZeroedBlock& ZeroedBlock::operator=(ZeroedBlock&& other) noexcept {
    // Moving a block onto itself would otherwise unmap the pages it keeps.
    if (this != &other) {
        if (map_ != nullptr) {
            ::munmap(map_, map_size_);
        }
        map_ = std::exchange(other.map_, nullptr);
        map_size_ = std::exchange(other.map_size_, 0);
    }
    return *this;
}

} // namespace dos::host
