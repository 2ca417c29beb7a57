#include "dos/host/zip/zip_end.h"

#include "dos/host/drives/byte_order.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace dos::host {

namespace {

constexpr std::size_t end_record_bytes = 22;
constexpr std::size_t longest_comment = 65535;
constexpr std::size_t locator_bytes = 20;
constexpr std::size_t zip64_end_bytes = 56;
constexpr std::size_t central_record_bytes = 46;
constexpr uint8_t end_signature[] = {'P', 'K', 5, 6};
constexpr uint8_t locator_signature[] = {'P', 'K', 6, 7};
constexpr uint8_t zip64_end_signature[] = {'P', 'K', 6, 6};

// The tail of the file that can hold the end record, and where it starts.
struct Tail {
    std::vector<uint8_t> bytes;
    uint64_t start = 0;
};

bool read_tail(ImageReader& file, Tail& tail) {
    const uint64_t length = std::min<uint64_t>(file.size(), end_record_bytes + longest_comment);
    tail.start = file.size() - length;
    tail.bytes.resize(static_cast<std::size_t>(length));
    return file.read(tail.start, tail.bytes.data(), tail.bytes.size());
}

// The end record's place in the tail, or -1: the last one whose comment
// ends the file exactly, else the last one with room for its fixed part.
long find_end_record(const Tail& tail) {
    const std::size_t n = tail.bytes.size();
    if (n < end_record_bytes) {
        return -1;
    }
    long loose = -1;
    for (std::size_t at = n - end_record_bytes + 1; at-- > 0;) {
        const uint8_t* p = tail.bytes.data() + at;
        if (std::memcmp(p, end_signature, 4) != 0) {
            continue;
        }
        if (at + end_record_bytes + get_le16(p + 20) == n) {
            return static_cast<long>(at);
        }
        if (loose < 0) {
            loose = static_cast<long>(at);
        }
    }
    return loose;
}

// The Zip64 end record's fields over place, when the locator stands just
// before the end record at end_at.
const char* read_zip64_end(ImageReader& file, uint64_t end_at, ZipDirectoryPlace& place,
                           uint64_t& directory_end) {
    uint8_t locator[locator_bytes];
    if (end_at < locator_bytes || !file.read(end_at - locator_bytes, locator, locator_bytes) ||
        std::memcmp(locator, locator_signature, 4) != 0) {
        return nullptr; // no Zip64 end record: the end record's fields stand
    }
    if (get_le32(locator + 4) != 0 || get_le32(locator + 16) > 1) {
        return "a part of a multi-volume ZIP archive, which is not read";
    }
    // Where the locator points, or, past a program before the archive,
    // just before the locator.
    uint8_t record[zip64_end_bytes];
    const auto zip64_end_at = [&](uint64_t at) {
        return at <= end_at - locator_bytes && end_at - locator_bytes - at >= zip64_end_bytes &&
               file.read(at, record, zip64_end_bytes) &&
               std::memcmp(record, zip64_end_signature, 4) == 0;
    };
    uint64_t at = get_le64(locator + 8);
    if (!zip64_end_at(at)) {
        at = end_at - locator_bytes - zip64_end_bytes;
        if (end_at < locator_bytes + zip64_end_bytes || !zip64_end_at(at)) {
            return "the Zip64 end record is not where its locator points";
        }
    }
    if (get_le32(record + 16) != 0 || get_le32(record + 20) != 0) {
        return "a part of a multi-volume ZIP archive, which is not read";
    }
    place.members = get_le64(record + 32);
    place.size = get_le64(record + 40);
    place.offset = get_le64(record + 48);
    directory_end = at;
    return nullptr;
}

bool central_record_at(ImageReader& file, uint64_t at) {
    uint8_t signature[4];
    return file.read(at, signature, 4) && signature[0] == 'P' && signature[1] == 'K' &&
           signature[2] == 1 && signature[3] == 2;
}

} // namespace

bool looks_like_zip(ImageReader& file) {
    uint8_t head[4];
    if (file.read(0, head, 4) && head[0] == 'P' && head[1] == 'K' &&
        ((head[2] == 3 && head[3] == 4) || (head[2] == 7 && head[3] == 8))) {
        return true;
    }
    // A disk whose last partition ends with a ZIP file holds that file's
    // end record in its own last bytes: a first sector that bears the boot
    // signature makes the file a disk, not an archive after a program.
    uint8_t signature[2];
    if (file.read(510, signature, 2) && signature[0] == 0x55 && signature[1] == 0xAA) {
        return false;
    }
    Tail tail;
    return read_tail(file, tail) && find_end_record(tail) >= 0;
}

ZipDirectoryPlace find_zip_directory(ImageReader& file) {
    ZipDirectoryPlace place;
    Tail tail;
    const long found = read_tail(file, tail) ? find_end_record(tail) : -1;
    if (found < 0) {
        place.refusal = "a ZIP archive without its end of central directory record";
        return place;
    }
    const uint8_t* end = tail.bytes.data() + found;
    const uint64_t end_at = tail.start + static_cast<uint64_t>(found);
    place.members = get_le16(end + 10);
    place.size = get_le32(end + 12);
    place.offset = get_le32(end + 16);
    uint64_t directory_end = end_at;
    place.refusal = read_zip64_end(file, end_at, place, directory_end);
    if (place.refusal != nullptr) {
        return place;
    }
    // The disk numbers of a Zip64 archive are its Zip64 end record's (the
    // end record may hold FFFFh there).
    const bool zip64 = directory_end != end_at;
    if (!zip64 && (get_le16(end + 4) != 0 || get_le16(end + 6) != 0)) {
        place.refusal = "a part of a multi-volume ZIP archive, which is not read";
        return place;
    }
    if (place.size > directory_end || place.offset > directory_end - place.size) {
        place.refusal = "the ZIP's central directory lies outside the file";
        return place;
    }
    // Where the end record says, or, when a program stands before the
    // archive (a self-extracting one), moved by that program's length: up
    // to where the directory ends.
    if (!central_record_at(file, place.offset)) {
        const uint64_t moved = directory_end - place.size;
        if (!central_record_at(file, moved)) {
            place.refusal = place.members == 0 && place.size == 0
                                ? nullptr
                                : "no central directory where the ZIP's end record points";
            return place;
        }
        place.offset = moved;
    }
    if (place.members > place.size / central_record_bytes) {
        place.refusal = "the ZIP's end record counts more members than its central directory holds";
    }
    return place;
}

} // namespace dos::host
