/*
 * Gets each block's zeroed memory straight from VirtualAlloc, reports failure as bad_alloc, and
 * lets the one block that holds the address release it.
 */
#include "dos/host/short_names/zeroed_block.h"

#include <new>
#include <utility>
#include <windows.h>

namespace dos::host {

namespace {

void* zeroed_pages(std::size_t bytes) {
    // Committed pages are zero, and cost memory only once touched.
    void* p = VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}

} // namespace

// VirtualAlloc fails for a size of 0, so an empty block asks for one byte.
ZeroedBlock::ZeroedBlock(std::size_t bytes)
    : map_(zeroed_pages(bytes == 0 ? 1 : bytes)), map_size_(bytes == 0 ? 1 : bytes) {}

ZeroedBlock::~ZeroedBlock() {
    if (map_ != nullptr) {
        // MEM_RELEASE demands a size of 0 and the address VirtualAlloc returned; it frees the
        // whole reservation, so map_size_ plays no part.
        VirtualFree(map_, 0, MEM_RELEASE);
    }
}

ZeroedBlock::ZeroedBlock(ZeroedBlock&& other) noexcept
    : map_(std::exchange(other.map_, nullptr)), map_size_(std::exchange(other.map_size_, 0)) {}

ZeroedBlock& ZeroedBlock::operator=(ZeroedBlock&& other) noexcept {
    if (this != &other) {
        if (map_ != nullptr) {
            VirtualFree(map_, 0, MEM_RELEASE);
        }
        map_ = std::exchange(other.map_, nullptr);
        map_size_ = std::exchange(other.map_size_, 0);
    }
    return *this;
}

} // namespace dos::host
