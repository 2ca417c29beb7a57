// Byte-range reads of a disk image, so that a FAT volume is read piece by
// piece where it is needed and never held whole in memory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dos::host {

class ImageReader {
  public:
    virtual ~ImageReader() = default;
    virtual uint64_t size() const = 0;
    // Exactly length bytes from offset into out; false if any of them is
    // past the end of the image or cannot be read.
    virtual bool read(uint64_t offset, uint8_t* out, std::size_t length) = 0;
};

// An image file open for reading, read with pread.
class FileImageReader : public ImageReader {
  public:
    // fd stays the caller's.
    explicit FileImageReader(int fd);
    uint64_t size() const override { return size_; }
    bool read(uint64_t offset, uint8_t* out, std::size_t length) override;

  private:
    int fd_;
    uint64_t size_ = 0;
};

} // namespace dos::host
