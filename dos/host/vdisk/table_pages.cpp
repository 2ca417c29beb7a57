/*
 * Looks up one table entry through a small set of cached pages. A lookup tries the page used last,
 * then the others, and on a miss reads the page from the file over the slot whose turn it is.
 */
#include "dos/host/vdisk/table_pages.h"

#include "dos/host/drives/byte_order.h"

#include <algorithm>

namespace dos::host {

bool TablePages::entry(uint64_t index, uint64_t& value) {
    if (index >= entries_) {
        return false;
    }
    const uint64_t per_page = page_bytes / entry_bytes_;
    // With 8-byte entries a page holds 512, so index 1300 falls in the page starting at 1024.
    const uint64_t first = index / per_page * per_page;
    // Most reads fall in the page the last one did.
    Page* page =
        pages_[last_].count != 0 && pages_[last_].first == first ? &pages_[last_] : nullptr;
    for (std::size_t i = 0; page == nullptr && i < page_count; ++i) {
        if (pages_[i].count != 0 && pages_[i].first == first) {
            page = &pages_[i];
            last_ = i;
        }
    }
    if (page == nullptr) {
        last_ = next_;
        page = &pages_[next_];
        next_ = (next_ + 1) % page_count;
        // Marks the slot empty until the read succeeds, so a failed read cannot leave old or
        // partial entries to be found.
        page->count = 0;
        const uint64_t count = std::min(per_page, entries_ - first);
        if (!file_.read(at_ + first * entry_bytes_, page->bytes.data(),
                        static_cast<std::size_t>(count * entry_bytes_))) {
            return false;
        }
        page->first = first;
        page->count = count;
    }
    const uint8_t* bytes = page->bytes.data() + (index - first) * entry_bytes_;
    value = entry_bytes_ == 8 ? get_be64(bytes) : get_be32(bytes);
    return true;
}

} // namespace dos::host
