// Archives held in memory for the archive tests: an image reader over a
// string of bytes that fails past its end and counts the bytes read, and
// the listing of a directory as its dotted 8+3 names.
#pragma once

#include "dos/host/drives/directory_snapshot.h"
#include "dos/host/drives/image_reader.h"
#include "dos/host/short_names/dotted_name.h"

#include <cstring>
#include <string>
#include <vector>

namespace archive_test {

class StringImage : public dos::host::ImageReader {
  public:
    explicit StringImage(std::string bytes) : bytes_(std::move(bytes)) {}
    uint64_t size() const override { return bytes_.size(); }
    bool read(uint64_t offset, uint8_t* out, std::size_t length) override {
        if (offset > bytes_.size() || length > bytes_.size() - offset) {
            return false;
        }
        if (length > 0) {
            std::memcpy(out, bytes_.data() + offset, length);
        }
        bytes_read += length;
        return true;
    }
    uint64_t bytes_read = 0;

  private:
    std::string bytes_;
};

inline std::vector<std::string> names_of(const dos::host::DirectorySnapshot& snapshot) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        names.push_back(dos::host::dotted_name(snapshot[i].name));
    }
    return names;
}

// The little-endian bytes of v, width of them (past 8, zeros).
inline std::string le(uint64_t v, int width) {
    std::string b;
    for (int i = 0; i < width; ++i) {
        b += static_cast<char>(i < 8 ? v >> (8 * i) : 0);
    }
    return b;
}

} // namespace archive_test
