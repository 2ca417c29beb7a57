/*
 * Tells an archive's family from the first 512 bytes of the image, and names the volumes that
 * cannot be read because they continue an earlier one. archive_family tries the signatures in turn
 * and the first that fits decides. family_refusal then goes back to the image for the one field
 * that matters to the family it is handed. Nothing past the head is looked at, so a match does not
 * promise a complete archive.
 */
#include "dos/host/archive/archive_family.h"

#include "dos/host/drives/byte_order.h"

#include <cstring>

namespace dos::host {

namespace {

constexpr std::size_t head_bytes = 512; // a tar header
constexpr uint8_t seven_zip_signature[] = {'7', 'z', 0xBC, 0xAF, 0x27, 0x1C};
constexpr uint8_t xz_signature[] = {0xFD, '7', 'z', 'X', 'Z', 0};
constexpr std::size_t lha_level = 20;
constexpr std::size_t tar_magic = 257;
constexpr std::size_t cab_flags = 30;
constexpr uint16_t cab_previous = 0x0001; // the set goes on from an earlier cabinet

constexpr std::size_t tar_header = 512;
constexpr std::size_t tar_type = 156;
constexpr uint8_t tar_continued = 'M'; // GNU tar: a member begun in the volume before

// True when the 512-byte block h holds a tar header whose checksum (the
// sum of its bytes, its own field counted as blanks) is the octal number
// its field gives.
bool tar_checksum_holds(const uint8_t* h) {
    // The eight bytes of the field add 8 x 32 = 256 whatever they hold, so even a block of zeros
    // sums to 256.
    uint32_t sum = 0;
    for (std::size_t i = 0; i < tar_header; ++i) {
        sum += i >= 148 && i < 156 ? ' ' : h[i];
    }
    uint32_t given = 0;
    std::size_t i = 148;
    while (i < 156 && h[i] == ' ') {
        ++i;
    }
    const std::size_t first = i;
    // The first byte that is not an octal digit ends the number. Eight digits at most stay below
    // 2^24, so given cannot overflow.
    for (; i < 156 && h[i] >= '0' && h[i] <= '7'; ++i) {
        given = given * 8 + (h[i] - '0');
    }
    return i > first && given == sum;
}

bool lha_method(const uint8_t* h) {
    return h[2] == '-' && h[3] == 'l' && (h[4] == 'h' || h[4] == 'z') && h[6] == '-';
}

} // namespace

ArchiveFamily archive_family(ImageReader& image) {
    uint8_t h[head_bytes] = {};
    const std::size_t n =
        image.size() < head_bytes ? static_cast<std::size_t>(image.size()) : head_bytes;
    // Eight bytes cover the comparisons below that do not test n; those that look further in test
    // it first.
    if (!image.read(0, h, n) || n < 8) {
        return ArchiveFamily::none;
    }
    if (std::memcmp(h, seven_zip_signature, sizeof seven_zip_signature) == 0) {
        return ArchiveFamily::seven_zip;
    }
    if (std::memcmp(h, "MSCF", 4) == 0 && get_le32(h + 4) == 0) {
        return ArchiveFamily::cab;
    }
    if (n > lha_level && lha_method(h) && h[lha_level] <= 3) {
        return ArchiveFamily::lha;
    }
    // A lone type byte 'M' is weak evidence, so it counts only in a full 512-byte block whose
    // checksum holds.
    if ((n >= tar_magic + 5 && std::memcmp(h + tar_magic, "ustar", 5) == 0) ||
        (n == tar_header && h[tar_type] == tar_continued && tar_checksum_holds(h))) {
        return ArchiveFamily::tar;
    }
    // Only the compression is recognised here: a gzip file with no tar inside is also given as
    // compressed_tar.
    if ((h[0] == 0x1F && h[1] == 0x8B && h[2] == 8) ||
        (h[0] == 'B' && h[1] == 'Z' && h[2] == 'h' && h[3] >= '1' && h[3] <= '9') ||
        std::memcmp(h, xz_signature, sizeof xz_signature) == 0) {
        return ArchiveFamily::compressed_tar;
    }
    return ArchiveFamily::none;
}

const char* family_name(ArchiveFamily family) {
    switch (family) {
    case ArchiveFamily::seven_zip:
        return "7z";
    case ArchiveFamily::lha:
        return "LHA";
    case ArchiveFamily::cab:
        return "CAB";
    case ArchiveFamily::tar:
    case ArchiveFamily::compressed_tar:
        return "tar";
    case ArchiveFamily::none:
        break;
    }
    return "unknown";
}

const char* family_refusal(ImageReader& image, ArchiveFamily family) {
    uint8_t flags[2];
    // If the read fails there is no refusal, and read_directory goes on to read the archive.
    if (family == ArchiveFamily::cab && image.read(cab_flags, flags, 2) &&
        (get_le16(flags) & cab_previous) != 0) {
        return "a later cabinet of a multi-cabinet set, which is not read";
    }
    uint8_t type = 0;
    if (family == ArchiveFamily::tar && image.read(tar_type, &type, 1) && type == tar_continued) {
        return "a later part of a multi-volume tar archive, which is not read";
    }
    return nullptr;
}

} // namespace dos::host
