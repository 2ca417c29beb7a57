// The FAT image reader: a disk image in, as the file behind drive A; the
// matches of a search for every ordinary file of its root and of a few
// sub-directories (as DOS_CWD_A names them) out.
//
// An input whose size is a whole number of 512-byte sectors is the head of
// an image: the rest, up to the size its boot sector or partition table
// gives (at most 64 MiB), reads as zeros. So small inputs stand for FAT16
// and FAT32 volumes. Any other input is the whole image, truncated or not.
#include "dos/dos.h"
#include "dos/fcb.h"
#include "dos/host/drive_kinds/drive_chooser.h"
#include "dos/host/drives/drive_table.h"
#include "dos/host/drives/fcb_search.h"
#include "fuzz/fuzz_checks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr uint64_t sector = 512;
constexpr uint64_t most_padded = uint64_t{64} << 20;
constexpr std::size_t partition_table = 446;
constexpr std::size_t partition_entry = 16;

// The image lives in an anonymous memory file, reached by its /proc path as
// the setting of drive A.
int image_fd = -1;
std::string image_path;

// The current directories searched, each in a drive table of its own; the
// seeds hold directories of these names.
constexpr const char* current_directories[] = {"", "SUBDIR", "SUBDIR\\INNER\\DEEP",
                                               "a long directory name\\..\\SUBDIR\\INNER"};
const char* current_directory = "";

const char* setting(const char* name) {
    if (std::strcmp(name, "DOS_CWD_A") == 0) {
        return current_directory;
    }
    return std::strcmp(name, "DOS_DRIVE_A") == 0 ? image_path.c_str() : nullptr;
}

// A report must be one line of plain text that names a setting of drive A.
void check_report(const std::string& line) {
    fuzzcheck::require(line.rfind("DOS_DRIVE_A=", 0) == 0 || line.rfind("DOS_CWD_A=", 0) == 0,
                       "a report names its setting");
    for (const char c : line) {
        fuzzcheck::require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F,
                           "a report is one plain line");
    }
}

uint64_t little_endian(const uint8_t* at, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        v = v << 8 | at[i];
    }
    return v;
}

// The end of the volume that a boot sector at offset start claims.
uint64_t volume_end(const uint8_t* data, std::size_t size, uint64_t start) {
    if (start > size || size - start < sector) {
        return 0;
    }
    const uint8_t* boot = data + start;
    const uint64_t small_total = little_endian(boot + 19, 2);
    const uint64_t total = small_total != 0 ? small_total : little_endian(boot + 32, 4);
    return start + total * little_endian(boot + 11, 2);
}

// The size the image claims: its whole volume, or the end of a partition.
uint64_t claimed_size(const uint8_t* data, std::size_t size) {
    uint64_t end = volume_end(data, size, 0);
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t at = partition_table + i * partition_entry;
        if (at + partition_entry > size) {
            break;
        }
        const uint64_t first = little_endian(data + at + 8, 4);
        end = std::max({end, (first + little_endian(data + at + 12, 4)) * sector,
                        volume_end(data, size, first * sector)});
    }
    return end;
}

// Puts the image into the memory file; its size as the drive sees it, or 0
// when it could not be written.
uint64_t put_image(const uint8_t* data, std::size_t size) {
    if (image_fd < 0) {
        image_fd = ::memfd_create("fat-image", 0);
        fuzzcheck::require(image_fd >= 0, "a memory file for the image");
        image_path = "/proc/self/fd/" + std::to_string(image_fd);
    }
    if (::ftruncate(image_fd, 0) != 0 ||
        ::pwrite(image_fd, data, size, 0) != static_cast<ssize_t>(size)) {
        return 0;
    }
    const uint64_t claimed = claimed_size(data, size);
    if (size % sector == 0 && claimed > size && claimed <= most_padded) {
        return ::ftruncate(image_fd, static_cast<off_t>(claimed)) == 0 ? claimed : 0;
    }
    return size;
}

// Every match of one search of drive A, each checked.
void search_all(const dos::host::DriveTable& table, uint64_t image_size) {
    using fuzzcheck::require;
    std::array<uint8_t, dos::fcb_size> fcb{};
    fcb[dos::fcb_drive] = 1;
    std::memset(fcb.data() + dos::fcb_name, '?', 11);
    std::array<uint8_t, dos::dta_search_size> dta{};

    // No directory of an image of this size holds more entries than this.
    const uint64_t most = image_size / dos::dir_entry_size + 1;
    uint64_t matches = 0;
    for (uint8_t answer = dos::host::first_match(table, fcb.data(), dta.data());
         answer == dos::search_match; answer = dos::host::next_match(fcb.data(), dta.data())) {
        require(++matches <= most, "the search ends");
        require(dta[0] == 1, "a match names drive A");
        const uint8_t* entry = dta.data() + 1;
        for (int i = 0; i < 11; ++i) {
            require(entry[i] >= 0x20 && entry[i] != 0x7F, "no control byte in a name");
        }
        require(dos::ordinary_file(entry[dos::entry_attribute]), "only ordinary files match");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const uint64_t image_size = put_image(data, size);
    if (size > 0 && image_size == 0) {
        return -1;
    }
    for (const char* cwd : current_directories) {
        current_directory = cwd;
        const dos::host::DriveTable table(setting, dos::host::open_drive, check_report);
        search_all(table, image_size);
    }
    return 0;
}
