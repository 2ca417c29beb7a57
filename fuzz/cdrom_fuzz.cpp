// The CD reader: volume descriptors, directory records and the walk of a
// current directory over a CD image, and the cue-sheet parser with its
// choice of the data track.
//
// The input's first byte says what the rest is. Bit 7 set: a cue sheet's
// text. Otherwise bits 0-1 give the sectors' layout (0: 2048-byte, 1: raw
// 2352-byte mode 1, 2: raw mode 2 form 1, 3: 2336-byte) and the rest is the
// disc from sector 16 on, in 2048-byte sectors: sectors 0 to 15 (the system
// area, which the reader never needs) read as zeros, so that a small input
// holds the descriptors and the directories.
#include "dos/host/cdrom/cd_image.h"
#include "dos/host/cdrom/cd_track.h"
#include "dos/host/cdrom/cue_track.h"
#include "fuzz/fuzz_checks.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace dos::host;
using fuzzcheck::require;

// An image in memory that counts the bytes read from it.
class CountingImage : public ImageReader {
  public:
    explicit CountingImage(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    uint64_t size() const override { return bytes_.size(); }
    bool read(uint64_t offset, uint8_t* out, std::size_t length) override {
        if (offset > bytes_.size() || length > bytes_.size() - offset) {
            return false;
        }
        std::memcpy(out, bytes_.data() + offset, length);
        read_bytes += length;
        return true;
    }
    uint64_t read_bytes = 0;

  private:
    std::vector<uint8_t> bytes_;
};

// The 2048-byte sectors as the file holds them in the layout.
std::vector<uint8_t> laid_out(const std::vector<uint8_t>& plain, const TrackLayout& layout) {
    if (layout.stride == 2048) {
        return plain;
    }
    std::vector<uint8_t> out;
    for (std::size_t at = 0; at + 2048 <= plain.size(); at += 2048) {
        std::vector<uint8_t> sector(layout.stride, 0);
        if (layout.stride == raw_sector) {
            std::fill(sector.begin() + 1, sector.begin() + 11, 0xFF);
            sector[15] = layout.data_at == mode1_data ? 1 : 2;
        }
        std::copy_n(plain.begin() + static_cast<std::ptrdiff_t>(at), 2048,
                    sector.begin() + layout.data_at);
        out.insert(out.end(), sector.begin(), sector.end());
    }
    return out;
}

// The current directories walked; the seeds hold directories of these names.
constexpr const char* current_directories[] = {"", "SUB", "sub\\inner", "LONGDIRE",
                                               "longdirectoryname\\..\\SUB\\INNER\\."};

void check_listing(const DirectorySnapshot& s, uint64_t image_size) {
    require(s.size() <= image_size / 34 + 1, "no more files than records fit the image");
    for (std::size_t i = 0; i < s.size(); ++i) {
        for (const uint8_t c : s[i].name) {
            require(c >= 0x20 && c != 0x7F, "no control byte in a name");
        }
        require(s[i].attribute == 0x01, "every file is read-only");
    }
}

void fuzz_image(uint8_t flags, const uint8_t* data, std::size_t size) {
    static constexpr TrackLayout layouts[] = {{0, UINT64_MAX, 2048, 0},
                                              {0, UINT64_MAX, raw_sector, mode1_data},
                                              {0, UINT64_MAX, raw_sector, mode2_form1_data},
                                              {0, UINT64_MAX, mode2_sector, mode2_2336_data}};
    const TrackLayout& layout = layouts[flags & 3];
    std::vector<uint8_t> plain(16 * 2048, 0);
    plain.insert(plain.end(), data, data + size);
    plain.resize((plain.size() + 2047) / 2048 * 2048, 0);
    CountingImage image(laid_out(plain, layout));
    for (const char* cwd : current_directories) {
        DosPath path;
        std::string reason;
        require(parse_dos_path(cwd, path, reason), "the current directories parse");
        image.read_bytes = 0;
        DirectorySnapshot s;
        DriveFault fault;
        const bool read = (flags & 3) == 3 ? read_cd_track_directory(image, layout, path, s, fault)
                                           : cdrom::recognises(image) &&
                                                 cdrom::read_directory(image, path, s, fault);
        // Each directory of the walk is read at most once per component,
        // and the listed one once: no extent twice over.
        require(image.read_bytes <= (path.components.size() + 3) * image.size() + 2048 * 64,
                "no directory is read over and over");
        if (read) {
            check_listing(s, image.size());
        } else if ((flags & 3) == 3 || cdrom::recognises(image)) {
            require(!fault.reason.empty(), "a failure has its reason");
        }
    }
}

void fuzz_cue_sheet(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CueSheet sheet;
    std::string reason;
    if (!parse_cue_sheet(text, sheet, reason)) {
        require(reason.rfind("line ", 0) == 0, "a broken sheet names its line");
        return;
    }
    CueDataTrack track;
    if (!first_data_track(sheet, track, reason)) {
        require(!reason.empty(), "a sheet without a data track says why");
        return;
    }
    const TrackLayout& l = track.layout;
    require(l.stride >= l.data_at + 2048, "a sector holds its data");
    require(l.end >= l.start, "a track ends after it starts");
    require(track.number >= 1 && track.number <= 99, "track numbers run from 1 to 99");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 1) {
        return -1;
    }
    if ((data[0] & 0x80) != 0) {
        fuzz_cue_sheet(data + 1, size - 1);
    } else {
        fuzz_image(data[0], data + 1, size - 1);
    }
    return 0;
}
