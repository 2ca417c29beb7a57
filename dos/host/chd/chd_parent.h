// A CHD's parent: the .chd file beside it (in any case of its name's
// letters) whose header holds the SHA-1 the child names. Only the headers
// of the others are read.
#pragma once

#include "dos/host/chd/chd_header.h"
#include "dos/host/drives/image_reader.h"

#include <memory>
#include <string>
#include <string_view>

namespace dos::host::chd {

struct ParentFile {
    std::unique_ptr<ImageReader> file; // none when no file beside has the SHA-1
    std::string path;
};

ParentFile find_parent(std::string_view child_path, const Sha1& sha1);

} // namespace dos::host::chd
