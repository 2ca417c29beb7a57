// CD images crafted in memory for the CD reader's tests: 2048-byte sectors
// with a primary (or High Sierra) descriptor, directory records put where
// wanted, and the reader over them.
#pragma once

#include "dos/host/drives/byte_order.h"
#include "dos/host/drives/directory_snapshot.h"
#include "dos/host/drives/image_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace cd_test {

// An image held in memory.
class MemoryImage : public dos::host::ImageReader {
  public:
    explicit MemoryImage(std::vector<uint8_t> bytes = {}) : bytes(std::move(bytes)) {}
    uint64_t size() const override { return bytes.size(); }
    bool read(uint64_t offset, uint8_t* out, std::size_t length) override {
        ++reads;
        if (offset > bytes.size() || length > bytes.size() - offset) {
            return false;
        }
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), length, out);
        return true;
    }
    std::vector<uint8_t> bytes;
    int reads = 0;
};

// Both halves of a both-endian number, little-endian first.
inline void put_both32(uint8_t* at, uint32_t v) {
    dos::host::put_le32(at, v);
    for (int i = 0; i < 4; ++i) {
        at[4 + i] = static_cast<uint8_t>(v >> (8 * (3 - i)));
    }
}

struct RecordFields {
    std::string identifier;
    uint8_t flags = 0;
    uint32_t extent = 0;
    uint32_t bytes = 0;
    uint8_t ear = 0;          // extended attribute record, in sectors
    bool high_sierra = false; // flags in byte 24
};

// A directory record: 33 bytes, the identifier, a pad to an even length.
inline std::vector<uint8_t> record(const RecordFields& f) {
    std::vector<uint8_t> r(33 + f.identifier.size() + (f.identifier.size() % 2 == 0 ? 1 : 0));
    r[0] = static_cast<uint8_t>(r.size());
    r[1] = f.ear;
    put_both32(r.data() + 2, f.extent);
    put_both32(r.data() + 10, f.bytes);
    const uint8_t date[7] = {99, 12, 31, 23, 59, 58, 0}; // 1999-12-31 23:59:58
    std::memcpy(r.data() + 18, date, 7);
    r[f.high_sierra ? 24 : 25] = f.flags;
    r[32] = static_cast<uint8_t>(f.identifier.size());
    std::memcpy(r.data() + 33, f.identifier.data(), f.identifier.size());
    return r;
}

inline constexpr uint32_t root_sector = 20;

// A disc of sectors 2048-byte sectors: a primary descriptor (or a High
// Sierra one) in sector 16 whose root is at root_sector, root_bytes long,
// the terminator in 17.
inline MemoryImage disc(std::size_t sectors, uint32_t root_bytes, bool high_sierra = false) {
    MemoryImage image(std::vector<uint8_t>(sectors * 2048, 0));
    uint8_t* pvd = image.bytes.data() + 16 * 2048;
    uint8_t* end = pvd + 2048;
    if (high_sierra) {
        pvd[8] = 1;
        std::memcpy(pvd + 9, "CDROM", 5);
        pvd[14] = 1;
        end[8] = 255;
        std::memcpy(end + 9, "CDROM", 5);
    } else {
        pvd[0] = 1;
        std::memcpy(pvd + 1, "CD001", 5);
        pvd[6] = 1;
        end[0] = 255;
        std::memcpy(end + 1, "CD001", 5);
        end[6] = 1;
    }
    const std::vector<uint8_t> root =
        record({std::string(1, '\0'), 2, root_sector, root_bytes, 0, high_sierra});
    std::memcpy(pvd + (high_sierra ? 180 : 156), root.data(), 34);
    return image;
}

// Puts records one after another from byte offset at; the offset after them.
inline std::size_t put_records(MemoryImage& image, std::size_t at,
                               const std::vector<std::vector<uint8_t>>& records) {
    for (const auto& r : records) {
        std::copy(r.begin(), r.end(), image.bytes.begin() + static_cast<std::ptrdiff_t>(at));
        at += r.size();
    }
    return at;
}

// The 11 name bytes of entry i of a snapshot, as text.
inline std::string name_of(const dos::host::DirectorySnapshot& s, std::size_t i) {
    return std::string(reinterpret_cast<const char*>(s[i].name), 11);
}

} // namespace cd_test
