/*
 * Reads exact byte ranges of an open image file, within the size taken once at construction.
 */
#include "dos/host/drives/image_reader.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace dos::host {

FileImageReader::FileImageReader(int fd) : fd_(fd) {
    struct stat info {};
    // On failure size_ stays 0, which makes every non-empty read fail.
    if (fstat(fd, &info) == 0 && info.st_size > 0) {
        size_ = static_cast<uint64_t>(info.st_size);
    }
}

bool FileImageReader::read(uint64_t offset, uint8_t* out, std::size_t length) {
    // Comparing with size_ - offset avoids the overflow that offset + length could have.
    if (offset > size_ || length > size_ - offset) {
        return false;
    }
    while (length > 0) {
        const ssize_t got = pread(fd_, out, length, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Zero means the file now ends earlier than size_ says.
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
