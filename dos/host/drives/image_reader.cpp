/*
 * Reads exact ranges of a file, bounded by the size taken once at construction.
 */
#include "dos/host/drives/image_reader.h"

#include "dos/host/drives/host_files.h"

#include <cerrno>

namespace dos::host {

FileImageReader::FileImageReader(int fd) : fd_(fd), size_(file_size(fd)) {}

bool FileImageReader::read(uint64_t offset, uint8_t* out, std::size_t length) {
    // Written as a subtraction because offset + length could wrap.
    if (offset > size_ || length > size_ - offset) {
        return false;
    }
    while (length > 0) {
        const std::ptrdiff_t got = read_file_at(fd_, out, length, offset);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // A 0 here means the file ended early; looping on would never finish.
        if (got <= 0) {
            return false;
        }
        out += got;
        offset += static_cast<uint64_t>(got);
        length -= static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace dos::host
