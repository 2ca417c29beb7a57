/*
 * Turns a ZIP's central directory into a member list, and from that list makes the snapshot of one
 * directory. The directory's place is found first, then its bytes are loaded into the caller's
 * buffer and parsed there.
 */
#include "dos/host/zip/zip_archive.h"

#include "dos/host/codepage/codepage.h"
#include "dos/host/members/member_tree.h"
#include "dos/host/zip/zip_end.h"
#include "dos/host/zip/zip_members.h"

#include <limits>

namespace dos::host::zip_archive {

bool recognises(ImageReader& image) {
    return looks_like_zip(image);
}

bool read_members(ImageReader& image, std::vector<uint8_t>& directory, MemberList& list,
                  DriveFault& fault) {
    const ZipDirectoryPlace place = find_zip_directory(image);
    if (place.refusal != nullptr) {
        fault = {DriveFault::Setting::drive, place.refusal};
        return false;
    }
    // The place lies inside the file: its size is bounded by the file's.
    if (place.size > std::numeric_limits<std::size_t>::max()) {
        fault = {DriveFault::Setting::drive, "the ZIP's central directory is too large to read"};
        return false;
    }
    directory.resize(static_cast<std::size_t>(place.size));
    // An archive with no members can have an empty directory: the read is skipped and the list
    // gains nothing.
    if (!directory.empty() && !image.read(place.offset, directory.data(), directory.size())) {
        fault = {DriveFault::Setting::drive, "the ZIP's central directory cannot be read"};
        return false;
    }
    read_zip_members(directory, list);
    return true;
}

bool read_directory(ImageReader& image, const DosPath& cwd, DirectorySnapshot& snapshot,
                    DriveFault& fault) {
    std::vector<uint8_t> directory;
    // Declared after directory, so it is destroyed first and its names never point into freed
    // bytes.
    MemberList list(code_page());
    // The list is searched only if reading the members succeeded.
    return read_members(image, directory, list, fault) &&
           read_member_directory(list, cwd, snapshot, fault);
}

} // namespace dos::host::zip_archive
