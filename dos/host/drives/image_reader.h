// Byte-range reads of a disk image, so that a FAT volume is read piece by
// piece where it is needed and never held whole in memory.
#pragma once

#include <algorithm>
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

// Bytes [offset, offset + length) of a disk of size bytes laid out in
// blocks of block_bytes, read a piece a block by read_piece(block, within,
// out, piece), where within is the piece's offset in its block. False when
// the range passes the disk's end or a piece cannot be read.
template <class ReadPiece>
bool read_by_blocks(uint64_t size, uint64_t block_bytes, uint64_t offset, uint8_t* out,
                    std::size_t length, ReadPiece read_piece) {
    if (offset > size || length > size - offset) {
        return false;
    }
    while (length > 0) {
        const uint64_t block = offset / block_bytes;
        const uint64_t within = offset % block_bytes;
        const auto piece =
            static_cast<std::size_t>(std::min<uint64_t>(length, block_bytes - within));
        if (!read_piece(block, within, out, piece)) {
            return false;
        }
        out += piece;
        offset += piece;
        length -= piece;
    }
    return true;
}

// An image file open for reading, read at each offset without a file
// position (read_file_at).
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
