#include "dos/host/short_names/zeroed_pages.h"

#include <cstdint>
#include <sys/mman.h>

namespace dos::host {

namespace {

constexpr std::size_t huge_page = std::size_t{2} << 20;
// From this size on a block is worth a huge page: clearing one costs far
// less than faulting in the ordinary pages it stands for.
constexpr std::size_t huge_from = huge_page / 4;

} // namespace

ZeroedPages::ZeroedPages(std::size_t bytes) {
    if (bytes == 0) {
        return;
    }
    // A large block starts on a huge-page boundary and is mapped to the end
    // of its last huge page, so that every huge page it spans can be one;
    // the pages outside it are never touched.
    const bool large = bytes >= huge_from;
    const std::size_t whole = (bytes + huge_page - 1) & ~(huge_page - 1);
    size_ = large ? whole + huge_page : bytes;
    void* p = ::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
        throw std::bad_alloc();
    }
    map_ = p;
    data_ = p;
    if (large) {
        const auto at = reinterpret_cast<std::uintptr_t>(p);
        data_ = reinterpret_cast<void*>((at + huge_page - 1) & ~(huge_page - 1));
        // Only a hint: without transparent huge pages the block keeps
        // ordinary pages.
        ::madvise(data_, whole, MADV_HUGEPAGE);
    }
}

ZeroedPages::~ZeroedPages() {
    if (map_ != nullptr) {
        ::munmap(map_, size_);
    }
}

} // namespace dos::host
