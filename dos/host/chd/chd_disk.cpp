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
// they are not in it; nullptr when the hunk cannot be read.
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
    oldest.bytes.resize(header_.hunk_bytes);
    if (!fetch(index, oldest.bytes.data(), false)) {
        return nullptr;
    }
    oldest.hunk = index;
    oldest.used = clock_;
    return oldest.bytes.data();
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
        return fetch_kept(e, out);
    }
}

bool ChdDisk::fetch_kept(const HunkEntry& e, uint8_t* out) {
    ++hunks_read_;
    if (e.kind == HunkKind::stored) {
        if (e.length != header_.hunk_bytes || !file_.read(e.offset, out, e.length)) {
            return false;
        }
    } else {
        kept_.resize(e.length);
        const uint32_t tag = header_.codecs[static_cast<std::size_t>(e.kind)];
        if (tag == 0 || !file_.read(e.offset, kept_.data(), kept_.size()) ||
            !decompress_hunk(tag, kept_.data(), kept_.size(), out, header_.hunk_bytes)) {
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
