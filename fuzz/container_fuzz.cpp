// The container readers (VHD fixed and dynamic, qcow2 versions 2 and 3):
// a container file in, the disk inside read as an image drive reads it, its
// FAT volume and root directory, and reads at offsets the input chooses.
//
// The input's first byte holds flags (bit 0: make the VHD footer's and
// dynamic header's checksums right before the file is read, so that the
// checks after them are reached; bit 1: the last 512 bytes of the input
// are the last 512 of the file, where a VHD keeps its footer); its second
// byte the file's size in 64 KiB units (0: the input's own size); the
// rest is the head of the file, the remainder of which reads as zeros. A
// container either gives a disk or a refusal that is one plain line; no
// read of the disk past its size succeeds.
#include "dos/host/drive_kinds/container_kinds.h"
#include "dos/host/drives/byte_order.h"
#include "dos/host/drives/directory_snapshot.h"
#include "dos/host/fat/fat_directory.h"
#include "dos/host/fat/partition_table.h"
#include "fuzz/fuzz_checks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using namespace dos::host;

constexpr std::size_t footer_size = 512;

class PaddedFile : public ImageReader {
  public:
    PaddedFile(const std::vector<uint8_t>& head, const std::vector<uint8_t>& tail, uint64_t size)
        : head_(head), tail_(tail), size_(size) {}
    uint64_t size() const override { return size_; }
    bool read(uint64_t offset, uint8_t* out, std::size_t length) override {
        if (offset > size_ || length > size_ - offset) {
            return false;
        }
        for (std::size_t i = 0; i < length; ++i) {
            const uint64_t at = offset + i;
            const uint64_t tail_at = size_ - tail_.size();
            out[i] = at >= tail_at ? tail_[at - tail_at] : at < head_.size() ? head_[at] : 0;
        }
        return true;
    }

  private:
    const std::vector<uint8_t>& head_;
    const std::vector<uint8_t>& tail_;
    uint64_t size_;
};

void put_be32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<uint8_t>(v >> (8 * (3 - i)));
    }
}

void seal(uint8_t* bytes, std::size_t size, std::size_t checksum_at) {
    put_be32(bytes + checksum_at, 0);
    uint32_t sum = 0;
    for (std::size_t i = 0; i < size; ++i) {
        sum += bytes[i];
    }
    put_be32(bytes + checksum_at, ~sum);
}

// The footers' checksums, and that of the dynamic header the footer at
// byte 0 points to when it lies in the head.
void seal_vhd(std::vector<uint8_t>& head, std::vector<uint8_t>& tail) {
    if (tail.size() == footer_size) {
        seal(tail.data(), footer_size, 64);
    }
    if (head.size() < footer_size) {
        return;
    }
    seal(head.data(), footer_size, 64);
    const uint64_t header = get_be64(head.data() + 16);
    if (header < head.size() && head.size() - header >= 1024) {
        seal(head.data() + header, 1024, 36);
    }
}

void read_disk(ImageReader& disk, const std::vector<uint8_t>& head) {
    using fuzzcheck::require;
    std::array<uint8_t, 4096> buffer{};
    require(!disk.read(disk.size(), buffer.data(), 1), "no read past the disk");
    // Reads at offsets taken from the input, up to 4 KiB each.
    for (std::size_t i = 0; i + 10 <= std::min<std::size_t>(head.size(), 160); i += 10) {
        // Any offset from 0 to the disk's size; a container may claim the
        // whole 64-bit range, where size + 1 wraps to 0.
        const uint64_t raw = get_be64(head.data() + i);
        const uint64_t offset = disk.size() == UINT64_MAX ? raw : raw % (disk.size() + 1);
        const std::size_t length = get_be16(head.data() + i + 8) % (buffer.size() + 1);
        const bool inside = length <= disk.size() - offset;
        require(inside || !disk.read(offset, buffer.data(), length), "no read past the disk");
        if (inside) {
            disk.read(offset, buffer.data(), length);
        }
    }
    const VolumeLookup found = look_for_fat_volume(disk);
    if (found.volume) {
        DirectorySnapshot snapshot;
        read_root_directory(*found.volume, disk, snapshot);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using fuzzcheck::require;
    if (size < 2) {
        return -1;
    }
    std::vector<uint8_t> head(data + 2, data + size);
    std::vector<uint8_t> tail;
    if ((data[0] & 2) != 0 && head.size() >= footer_size) {
        tail.assign(head.end() - footer_size, head.end());
        head.resize(head.size() - footer_size);
    }
    const uint64_t own_size = head.size() + tail.size();
    const uint64_t file_size = std::max(own_size, data[1] == 0 ? 0 : uint64_t{data[1]} << 16);
    if ((data[0] & 1) != 0) {
        seal_vhd(head, tail);
    }
    PaddedFile file(head, tail, file_size);
    const ContainerOpen opened = unwrap_container(file);
    require(!(opened.disk && opened.refused()), "a disk or a refusal, not both");
    if (opened.refused()) {
        fuzzcheck::require_plain_line(opened.why().c_str());
        return 0;
    }
    if (opened.disk) {
        read_disk(*opened.disk, head);
    }
    return 0;
}
