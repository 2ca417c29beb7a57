// The host's files as the drive kinds need them: an image file opened by its
// path, and the files beside it (a cue sheet's data file, a descriptor's
// data file, a parent image in the same folder). Each platform gives these
// in a folder of its own.
#pragma once

#include "dos/host/drives/image_reader.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dos::host {

// A host file open for reading is known by its descriptor (on Windows the C
// run-time's, over the file's handle).

// Up to length bytes from offset, without moving a file position: how many
// came (0 past the end), or -1 with errno set.
std::ptrdiff_t read_file_at(int fd, void* out, std::size_t length, uint64_t offset);

// The file's size in bytes as it is now; 0 when it cannot be told.
uint64_t file_size(int fd);

void close_file(int fd);

// What a drive's path names, opened for reading: a directory (not kept
// open), or a file whose descriptor the caller then owns.
struct DrivePathOpen {
    enum class Kind : uint8_t { cannot_open, directory, regular, other };
    Kind kind = Kind::cannot_open;
    int fd = -1;        // for regular and other, the caller's to close
    std::string reason; // the system's words when it cannot be opened
};
DrivePathOpen open_drive_path(const char* path);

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

// The file called name beside the file at path, as file_beside finds it,
// opened as open_image_file opens one; a name found nowhere cannot be
// opened, for want of such a file.
ImageFileOpen open_file_beside(std::string_view path, std::string_view name);

// The paths of the regular files in the folder that holds the file at
// path, in the order the folder gives them (path among them).
std::vector<std::string> files_beside(std::string_view path);

} // namespace dos::host
