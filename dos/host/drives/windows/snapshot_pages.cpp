#include "dos/host/drives/snapshot_pages.h"

#include <cstring>
#include <new>
#include <windows.h>

namespace dos::host {

void* reserve_pages(std::size_t bytes) {
    // Committed pages are zero, and cost memory only once touched.
    void* p = VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}

void* grow_pages(void* pages, std::size_t bytes, std::size_t new_bytes) {
    // Windows moves no pages: the entries are copied to the larger range.
    void* p = reserve_pages(new_bytes);
    std::memcpy(p, pages, bytes);
    VirtualFree(pages, 0, MEM_RELEASE);
    return p;
}

void give_back_pages(void* from, std::size_t bytes) {
    VirtualFree(from, bytes, MEM_DECOMMIT);
}

void release_pages(void* pages, std::size_t /*bytes*/) {
    VirtualFree(pages, 0, MEM_RELEASE);
}

std::size_t page_bytes() {
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    return info.dwPageSize;
}

} // namespace dos::host
