// Container files held in memory for the container tests, with big-endian
// fields put where wanted; reads past the end fail as a file's do.
#pragma once

#include "dos/host/drives/image_reader.h"

#include <cstring>
#include <string>
#include <vector>

namespace vdisk_test {

class MemoryFile : public dos::host::ImageReader {
  public:
    explicit MemoryFile(std::size_t size) : bytes(size) {}
    uint64_t size() const override { return bytes.size(); }
    bool read(uint64_t offset, uint8_t* out, std::size_t length) override {
        ++reads;
        if (offset > bytes.size() || length > bytes.size() - offset) {
            return false;
        }
        std::memcpy(out, bytes.data() + offset, length);
        return true;
    }
    void put(uint64_t offset, const std::string& text) {
        grow(offset + text.size());
        std::memcpy(bytes.data() + offset, text.data(), text.size());
    }
    void put_be(uint64_t offset, uint64_t value, int width) {
        grow(offset + static_cast<uint64_t>(width));
        for (int i = 0; i < width; ++i) {
            bytes[offset + static_cast<uint64_t>(i)] =
                static_cast<uint8_t>(value >> (8 * (width - 1 - i)));
        }
    }
    void grow(uint64_t size) {
        if (size > bytes.size()) {
            bytes.resize(size);
        }
    }

    std::vector<uint8_t> bytes;
    int reads = 0;
};

// The bytes read from the disk, or "unreadable".
inline std::string read_text(dos::host::ImageReader& disk, uint64_t offset, std::size_t length) {
    std::string out(length, '\0');
    if (!disk.read(offset, reinterpret_cast<uint8_t*>(out.data()), length)) {
        return "unreadable";
    }
    return out;
}

} // namespace vdisk_test
