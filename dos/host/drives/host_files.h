// The host's files as the drive kinds need them: an image file opened by its
// path, and the files beside it (a cue sheet's data file, a descriptor's
// data file, a parent image in the same folder). Each platform gives these
// in a folder of its own.
#pragma once

#include "dos/host/drives/image_reader.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dos::host {

// What opening an image file by its path gives: a reader that owns the
// file and closes it, or why there is none.
struct ImageFileOpen {
    enum class Refusal : uint8_t { none, cannot_open, not_regular };
    std::unique_ptr<ImageReader> file;
    Refusal refusal = Refusal::none;
    std::string reason; // the system's words when it cannot be opened
};

// The regular file at path, open for reading.
ImageFileOpen open_image_file(const std::string& path);

// The path of the file called name that stands beside the file at path:
// name as it is when it is absolute, else in path's folder. When no file
// has that name exactly, the first whose name differs only in the case of
// its ASCII letters; "" when none does.
std::string file_beside(std::string_view path, std::string_view name);

// The paths of the regular files in the folder that holds the file at
// path, in the order the folder gives them (path among them).
std::vector<std::string> files_beside(std::string_view path);

} // namespace dos::host
