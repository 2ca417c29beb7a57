// The FAT image reader: a disk image in, as the file behind drive A; the
// matches of a search for every ordinary file of its root out.
#include "dos/dos.h"
#include "dos/fcb.h"
#include "dos/host/drive_table.h"
#include "dos/host/fcb_search.h"
#include "fuzz/fuzz_checks.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The image lives in an anonymous memory file, reached by its /proc path as
// the setting of drive A.
int image_fd = -1;
std::string image_path;

const char* setting(const char* name) {
    return std::strcmp(name, "DOS_DRIVE_A") == 0 ? image_path.c_str() : nullptr;
}

bool put_image(const uint8_t* data, std::size_t size) {
    if (image_fd < 0) {
        image_fd = ::memfd_create("fat-image", 0);
        fuzzcheck::require(image_fd >= 0, "a memory file for the image");
        image_path = "/proc/self/fd/" + std::to_string(image_fd);
    }
    if (::ftruncate(image_fd, 0) != 0 ||
        ::pwrite(image_fd, data, size, 0) != static_cast<ssize_t>(size)) {
        return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using fuzzcheck::require;
    if (!put_image(data, size)) {
        return -1;
    }
    const dos::host::DriveTable table(setting);

    std::array<uint8_t, dos::fcb_size> fcb{};
    fcb[dos::fcb_drive] = 1;
    std::memset(fcb.data() + dos::fcb_name, '?', 11);
    std::array<uint8_t, dos::dta_search_size> dta{};

    // No directory of an image of this size holds more entries than this.
    const std::size_t most = size / dos::dir_entry_size + 1;
    std::size_t matches = 0;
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
    return 0;
}
