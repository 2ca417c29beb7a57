/*
 * Joins file_beside and open_image_file: an empty path from the first becomes a cannot_open
 * refusal worded as ENOENT, without trying an open.
 */
#include "dos/host/drives/host_files.h"

#include <cerrno>
#include <cstring>

namespace dos::host {

ImageFileOpen open_file_beside(std::string_view path, std::string_view name) {
    const std::string found = file_beside(path, name);
    if (!found.empty()) {
        return open_image_file(found);
    }
    ImageFileOpen missing;
    missing.refusal = ImageFileOpen::Refusal::cannot_open;
    missing.reason = std::strerror(ENOENT);
    return missing;
}

} // namespace dos::host
