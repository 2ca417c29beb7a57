// The address space a directory snapshot's entries lie in: reserved large,
// only the pages touched costing memory, grown without copying where the
// platform can, and given back page by page. Each platform's folder gives
// it.
#pragma once

#include <cstddef>

namespace dos::host {

// bytes of zeroed pages; throws std::bad_alloc when there are none.
void* reserve_pages(std::size_t bytes);

// The pages at pages (bytes long) grown to new_bytes, their contents kept;
// the old address is no longer valid. Throws std::bad_alloc.
void* grow_pages(void* pages, std::size_t bytes, std::size_t new_bytes);

// The memory of the bytes at from (whole pages) given back; the range
// stays reserved.
void give_back_pages(void* from, std::size_t bytes);

// Every page of a reservation given back and its range freed.
void release_pages(void* pages, std::size_t bytes);

// The size of a page.
std::size_t page_bytes();

} // namespace dos::host
