// The partition tables of a disk image: MBR primaries, the extended chain
// and the GPT. The input's first byte holds flags (bit 0: make the GPT's
// two CRCs right before the image is read, so that the checks after them
// are reached); its second byte the size of the image in 64 KiB units (0:
// the input's own size); the rest is the head of the image, the remainder
// of which reads as zeros. A volume found must lie in the image; no volume
// must come with a fault whose text is one plain line.
#include "dos/host/drives/byte_order.h"
#include "dos/host/fat/crc32.h"
#include "dos/host/fat/partition_table.h"
#include "fuzz/fuzz_checks.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using namespace dos::host;

class PaddedImage : public ImageReader {
  public:
    PaddedImage(const std::vector<uint8_t>& head, uint64_t size) : head_(head), size_(size) {}
    uint64_t size() const override { return size_; }
    bool read(uint64_t offset, uint8_t* out, std::size_t length) override {
        if (offset > size_ || length > size_ - offset) {
            return false;
        }
        if (length == 0) {
            return true;
        }
        std::memset(out, 0, length);
        if (offset < head_.size()) {
            const std::size_t n = std::min<uint64_t>(length, head_.size() - offset);
            std::memcpy(out, head_.data() + offset, n);
        }
        return true;
    }

  private:
    const std::vector<uint8_t>& head_;
    uint64_t size_;
};

void seal_gpt(std::vector<uint8_t>& head, uint64_t image_size) {
    if (head.size() < 1024) {
        return;
    }
    uint8_t* header = head.data() + 512;
    const uint64_t lba = get_le32(header + 72) | static_cast<uint64_t>(get_le32(header + 76)) << 32;
    const uint64_t bytes = static_cast<uint64_t>(get_le32(header + 80)) * get_le32(header + 84);
    if (bytes <= (uint64_t{1} << 20) && lba < image_size / 512 && bytes <= image_size - lba * 512) {
        std::vector<uint8_t> entries(static_cast<std::size_t>(bytes));
        PaddedImage(head, image_size).read(lba * 512, entries.data(), entries.size());
        put_le32(header + 88, crc32(entries.data(), entries.size()));
    }
    const uint32_t size = std::min<uint32_t>(get_le32(header + 12), 512);
    put_le32(header + 16, 0);
    put_le32(header + 16, crc32(header, size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using fuzzcheck::require;
    if (size < 2) {
        return -1;
    }
    std::vector<uint8_t> head(data + 2, data + size);
    const uint64_t image_size = data[1] == 0 ? head.size() : uint64_t{data[1]} << 16;
    if ((data[0] & 1) != 0) {
        seal_gpt(head, image_size);
    }
    PaddedImage image(head, image_size);
    const VolumeLookup found = look_for_fat_volume(image);
    require(found.volume.has_value() == (found.fault == ImageFault::none),
            "a fault exactly when there is no volume");
    if (found.volume) {
        const FatVolume& v = *found.volume;
        const uint64_t end = v.data_offset + static_cast<uint64_t>(v.clusters) * v.cluster_bytes();
        require(v.fat_offset >= 512 && end <= image_size, "the volume lies in the image");
        return 0;
    }
    fuzzcheck::require_plain_line(image_fault_text(found.fault));
    return 0;
}
