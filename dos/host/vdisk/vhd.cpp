#include "dos/host/vdisk/vhd.h"

#include "dos/host/drives/byte_order.h"
#include "dos/host/vdisk/table_pages.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace dos::host {

namespace {

constexpr uint64_t sector = 512;
constexpr std::size_t footer_size = 512;
constexpr std::size_t dynamic_header_size = 1024;
constexpr uint32_t fixed_disk = 2;
constexpr uint32_t dynamic_disk = 3;
constexpr uint32_t differencing_disk = 4;
constexpr uint32_t never_written = 0xFFFFFFFF;
constexpr uint32_t largest_block = uint32_t{1} << 31;

// The one's complement of the sum of the bytes, the checksum field's four
// bytes (at checksum_at) taken as 0.
uint32_t vhd_checksum(const uint8_t* bytes, std::size_t size, std::size_t checksum_at) {
    // Leaving the field out equals counting it as 0; bytes that add up to 10 give 0xFFFFFFF5.
    uint32_t sum = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (i < checksum_at || i >= checksum_at + 4) {
            sum += bytes[i];
        }
    }
    return ~sum;
}

// The disk that is the file's first size bytes.
class FixedDisk : public ImageReader {
  public:
    FixedDisk(ImageReader& file, uint64_t size) : file_(file), size_(size) {}
    uint64_t size() const override { return size_; }
    bool read(uint64_t offset, uint8_t* out, std::size_t length) override {
        // The subtraction comes after offset <= size_, so nothing wraps: with size 1000, offset
        // 900 and length 200, 200 <= 100 fails. This also keeps the footer out of reach.
        return offset <= size_ && length <= size_ - offset && file_.read(offset, out, length);
    }

  private:
    ImageReader& file_;
    uint64_t size_;
};

// The disk of a dynamic VHD: each block a sector bitmap, then the block's
// data, where the block table (read a page at a time where a block needs
// it) says.
class DynamicDisk : public ImageReader {
  public:
    DynamicDisk(ImageReader& file, uint64_t size, uint32_t block_bytes, const TablePages& table)
        : file_(file), size_(size), block_bytes_(block_bytes), table_(table) {
        // One bit a sector, padded to whole sectors.
        const uint64_t bitmap = (uint64_t{block_bytes} / sector + 7) / 8;
        bitmap_bytes_ = (bitmap + sector - 1) / sector * sector;
    }
    uint64_t size() const override { return size_; }
    bool read(uint64_t offset, uint8_t* out, std::size_t length) override;

  private:
    ImageReader& file_;
    uint64_t size_;
    uint32_t block_bytes_;
    uint64_t bitmap_bytes_ = 0;
    TablePages table_;
};

bool DynamicDisk::read(uint64_t offset, uint8_t* out, std::size_t length) {
    return read_by_blocks(size_, block_bytes_, offset, out, length,
                          [this](uint64_t block, uint64_t within, uint8_t* to, std::size_t piece) {
                              uint64_t at = 0;
                              if (!table_.entry(block, at)) {
                                  return false; // past the blocks the table holds
                              }
                              if (at == never_written) {
                                  std::memset(to, 0, piece);
                                  return true;
                              }
                              return file_.read(at * sector + bitmap_bytes_ + within, to, piece);
                          });
}

bool known_version(const uint8_t* version) {
    // Only the first two of the version's four bytes count, so a different minor number is
    // accepted.
    return get_be16(version) == 1;
}

// The dynamic disk that footer (checked) leads to, or why not.
ContainerOpen open_dynamic(ImageReader& file, const uint8_t* footer) {
    std::array<uint8_t, dynamic_header_size> header{};
    if (!file.read(get_be64(footer + 16), header.data(), header.size()) ||
        std::memcmp(header.data(), "cxsparse", 8) != 0) {
        return {nullptr, "no VHD dynamic disk header where the footer points"};
    }
    if (vhd_checksum(header.data(), header.size(), 36) != get_be32(header.data() + 36)) {
        return {nullptr, "bad VHD dynamic disk header checksum"};
    }
    if (!known_version(header.data() + 24)) {
        return {nullptr, "unknown VHD dynamic disk header version"};
    }
    const uint32_t block_bytes = get_be32(header.data() + 32);
    if (block_bytes < sector || block_bytes > largest_block ||
        (block_bytes & (block_bytes - 1)) != 0) {
        return {nullptr, "bad VHD block size"};
    }
    const uint64_t disk_size = get_be64(footer + 48);
    // Only the entries that the disk's size reaches are read, where a block
    // needs them.
    const uint64_t needed = disk_size / block_bytes + (disk_size % block_bytes != 0 ? 1 : 0);
    const uint64_t entries = std::min<uint64_t>(get_be32(header.data() + 28), needed);
    const uint64_t table_at = get_be64(header.data() + 16);
    if (table_at > file.size() || entries > (file.size() - table_at) / 4) {
        return {nullptr, "the VHD block table lies outside the file"};
    }
    return {std::make_unique<DynamicDisk>(file, disk_size, block_bytes,
                                          TablePages(file, table_at, entries, 4)),
            nullptr};
}

bool footer_at(ImageReader& file, uint64_t offset, uint8_t* footer) {
    return file.read(offset, footer, footer_size) && std::memcmp(footer, "conectix", 8) == 0;
}

} // namespace

// Looks at the signature alone, so a VHD with a bad checksum is still recognised and open_vhd can
// give the reason for refusing it.
bool recognises_vhd(ImageReader& file) {
    std::array<uint8_t, footer_size> footer{};
    return (file.size() >= footer_size &&
            footer_at(file, file.size() - footer_size, footer.data())) ||
           footer_at(file, 0, footer.data());
}

ContainerOpen open_vhd(ImageReader& file) {
    // The footer at the end of the file; a dynamic disk's copy at byte 0
    // when the end holds none.
    std::array<uint8_t, footer_size> footer{};
    const bool at_end =
        file.size() >= footer_size && footer_at(file, file.size() - footer_size, footer.data());
    if (!at_end && !footer_at(file, 0, footer.data())) {
        return {nullptr, "no VHD footer"};
    }
    if (vhd_checksum(footer.data(), footer.size(), 64) != get_be32(footer.data() + 64)) {
        return {nullptr, "bad VHD footer checksum"};
    }
    if (!known_version(footer.data() + 12)) {
        return {nullptr, "unknown VHD version"};
    }
    switch (get_be32(footer.data() + 60)) {
    case fixed_disk:
        // The disk's size comes from the file's length, not from a footer field: 1049088 bytes
        // hold a disk of 1048576. Without a footer at the end, the subtraction would cut off 512
        // bytes of something else.
        if (!at_end) {
            return {nullptr, "a fixed VHD without its footer at the end of the file"};
        }
        return {std::make_unique<FixedDisk>(file, file.size() - footer_size), nullptr};
    case dynamic_disk:
        return open_dynamic(file, footer.data());
    case differencing_disk:
        return {nullptr, "a differencing VHD: the parent disk it needs is not read"};
    default:
        return {nullptr, "unknown VHD disk type"};
    }
}

} // namespace dos::host
