/*
 * Maps, grows, empties and unmaps private anonymous memory in whole pages, throwing bad_alloc when
 * a mapping cannot be had.
 */
#include "dos/host/drives/snapshot_pages.h"

#include <new>
#include <sys/mman.h>
#include <unistd.h>

namespace dos::host {

void* reserve_pages(std::size_t bytes) {
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) {
        throw std::bad_alloc();
    }
    return p;
}

void* grow_pages(void* pages, std::size_t bytes, std::size_t new_bytes) {
    // The pages move with the mapping; none is copied.
    void* p = ::mremap(pages, bytes, new_bytes, MREMAP_MAYMOVE);
    // On failure the old mapping is untouched and still has to be released.
    if (p == MAP_FAILED) {
        throw std::bad_alloc();
    }
    return p;
}

// The range stays mapped and reads as zeros when next touched; from must lie on a page boundary.
void give_back_pages(void* from, std::size_t bytes) {
    ::madvise(from, bytes, MADV_DONTNEED);
}

void release_pages(void* pages, std::size_t bytes) {
    ::munmap(pages, bytes);
}

std::size_t page_bytes() {
    return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

} // namespace dos::host
