#include "dos/host/chd/chd_disk.h"

#include "dos/host/chd/chd_crc16.h"
#include "dos/host/chd/codecs/hunk_decoder.h"

#include <algorithm>
#include <cstring>

namespace dos::host::chd {

ChdDisk::ChdDisk(ImageReader& file, Header header, std::vector<HunkEntry> map,
                 std::unique_ptr<ChdDisk> parent)
    : file_(file), header_(header), map_(std::move(map)), parent_(std::move(parent)) {}

bool ChdDisk::read(uint64_t offset, uint8_t* out, std::size_t length) {
    return read_by_blocks(size(), header_.hunk_bytes, offset, out, length,
                          [this](uint64_t block, uint64_t within, uint8_t* to, std::size_t piece) {
                              const uint8_t* bytes = hunk(static_cast<uint32_t>(block));
                              if (bytes == nullptr) {
                                  return false;
                              }
                              std::memcpy(to, bytes + within, piece);
                              return true;
                          });
}

// The hunk's bytes from the cache, read into the oldest place there when
// they are not in it (taken from the hunk read ahead when it is that one);
// nullptr when the hunk cannot be read.
const uint8_t* ChdDisk::hunk(uint32_t index) {
    ++clock_;
    for (Cached& c : cache_) {
        if (c.hunk == index) {
            c.used = clock_;
            return c.bytes.data();
        }
    }
    Cached& oldest =
        *std::min_element(cache_.begin(), cache_.end(),
                          [](const Cached& a, const Cached& b) { return a.used < b.used; });
    oldest.hunk = UINT64_MAX;
    bool read = false;
    if (!prefetch_ || !prefetch_->take(index, oldest.bytes, read)) {
        oldest.bytes.resize(header_.hunk_bytes);
        read = fetch(index, oldest.bytes.data(), false);
    }
    if (!read) {
        return nullptr;
    }
    oldest.hunk = index;
    oldest.used = clock_;
    read_ahead(index + 1);
    return oldest.bytes.data();
}

// Only kept hunks are read ahead: a copy or a parent's units go through
// this disk's cache or the parent's. The window holds 8 hunks, or 1 MiB.
bool ChdDisk::kept(uint32_t index) const {
    const HunkKind kind = map_[index].kind;
    return kind != HunkKind::self && kind != HunkKind::parent && kind != HunkKind::zeros;
}

void ChdDisk::read_ahead(uint32_t index) {
    if (index >= map_.size() || !kept(index)) {
        return;
    }
    if (!prefetch_) {
        constexpr std::size_t most_hunks = 8;
        const std::size_t window = std::max<std::size_t>(
            1, std::min<std::size_t>(most_hunks, largest_hunk / header_.hunk_bytes));
        prefetch_ = std::make_unique<HunkPrefetch>(
            [this](uint32_t i, uint8_t* out, std::vector<uint8_t>& bytes) {
                return decode_kept(map_[i], out, bytes);
            },
            [this](uint32_t i) { return kept(i); }, header_.hunk_bytes, header_.hunk_count, window);
    }
    prefetch_->start(index);
}

bool ChdDisk::fetch(uint32_t index, uint8_t* out, bool followed) {
    if (index >= map_.size()) {
        return false;
    }
    const HunkEntry& e = map_[index];
    switch (e.kind) {
    case HunkKind::zeros:
        std::memset(out, 0, header_.hunk_bytes);
        return true;
    case HunkKind::self:
        // A copy names a kept hunk; a copy of a copy is damage.
        return !followed && fetch(static_cast<uint32_t>(e.offset), out, true);
    case HunkKind::parent:
        return fetch_parent(e.offset, out);
    default:
        return decode_kept(e, out, kept_);
    }
}

bool ChdDisk::decode_kept(const HunkEntry& e, uint8_t* out, std::vector<uint8_t>& kept) const {
    if (e.kind == HunkKind::stored) {
        if (e.length != header_.hunk_bytes || !file_.read(e.offset, out, e.length)) {
            return false;
        }
    } else {
        kept.resize(e.length);
        const uint32_t tag = header_.codecs[static_cast<std::size_t>(e.kind)];
        if (tag == 0 || e.length == 0 || !file_.read(e.offset, kept.data(), kept.size()) ||
            !decompress_hunk(tag, kept.data(), kept.size(), out, header_.hunk_bytes)) {
            return false;
        }
    }
    return !e.checked || crc16(out, header_.hunk_bytes) == e.crc;
}

bool ChdDisk::fetch_parent(uint64_t unit, uint8_t* out) {
    if (!parent_ || unit > parent_->size() / header_.unit_bytes) {
        return false;
    }
    // The parent's last hunk may end past its logical bytes: zeros there.
    const uint64_t at = unit * header_.unit_bytes;
    const auto piece =
        static_cast<std::size_t>(std::min<uint64_t>(header_.hunk_bytes, parent_->size() - at));
    std::memset(out + piece, 0, header_.hunk_bytes - piece);
    return parent_->read(at, out, piece);
}

} // namespace dos::host::chd
