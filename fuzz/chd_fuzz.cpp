// The CHD reader: the header, the map (plain and compressed), the metadata,
// and every codec. The input's first byte chooses: even, the rest is a CHD
// file, opened as a drive opens it, its logical bytes read hunk by hunk
// (the first 64 hunks) and a CD's data track listed; odd, the rest is one
// compressed hunk given to the codec the second byte chooses (of the nine),
// the hunk's size the third byte's value + 1 in frames of 2448 bytes for
// the CD codecs, in units of 512 bytes for the others. A CHD either gives
// a disk or a refusal that is one plain line; no read past the disk's end
// succeeds.
#include "dos/host/cdrom/cd_image.h"
#include "dos/host/chd/chd.h"
#include "dos/host/chd/codecs/hunk_decoder.h"
#include "dos/host/drives/directory_snapshot.h"
#include "fuzz/fuzz_checks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using namespace dos::host;

class MemoryFile : public ImageReader {
  public:
    MemoryFile(const uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}
    uint64_t size() const override { return size_; }
    bool read(uint64_t offset, uint8_t* out, std::size_t length) override {
        if (offset > size_ || length > size_ - offset) {
            return false;
        }
        if (length > 0) {
            std::memcpy(out, bytes_ + offset, length);
        }
        return true;
    }

  private:
    const uint8_t* bytes_;
    std::size_t size_;
};

constexpr uint32_t tag(const char (&name)[5]) {
    return static_cast<uint32_t>(static_cast<uint8_t>(name[0])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(name[1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(name[2])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(name[3]));
}

constexpr std::array<uint32_t, 9> codecs = {tag("zlib"), tag("lzma"), tag("huff"),
                                            tag("flac"), tag("zstd"), tag("cdzl"),
                                            tag("cdlz"), tag("cdfl"), tag("cdzs")};

void one_hunk(const uint8_t* data, std::size_t size) {
    if (size < 2) {
        return;
    }
    const std::size_t which = data[0] % codecs.size();
    const std::size_t unit = which >= 5 ? 2448 : 512;
    std::vector<uint8_t> out((std::size_t{data[1]} + 1) * unit);
    chd::decompress_hunk(codecs[which], data + 2, size - 2, out.data(), out.size());
}

void whole_file(const uint8_t* data, std::size_t size) {
    MemoryFile file(data, size);
    // A folder that is not there: a parent is looked for and not found.
    const ChdOpen opened = open_chd(file, "/nonexistent-folder/fuzz.chd");
    fuzzcheck::require(static_cast<bool>(opened.disk) == opened.refusal.empty(),
                       "a disk or a refusal");
    if (!opened.disk) {
        fuzzcheck::require_plain_line(opened.refusal.c_str());
        return;
    }
    ImageReader& disk = *opened.disk;
    std::vector<uint8_t> buffer(4096);
    for (uint64_t at = 0; at < disk.size() && at < 64 * 4096; at += buffer.size()) {
        disk.read(at, buffer.data(), std::min<uint64_t>(buffer.size(), disk.size() - at));
    }
    fuzzcheck::require(!disk.read(disk.size(), buffer.data(), 1), "no read past the end");
    if (opened.cd_track) {
        const ChdCdTrack& t = *opened.cd_track;
        DirectorySnapshot snapshot;
        DriveFault fault;
        read_cd_track_directory(disk, TrackLayout{t.start, t.end, t.frame_bytes, t.data_at},
                                DosPath{}, snapshot, fault);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 1) {
        return -1;
    }
    if ((data[0] & 1) != 0) {
        one_hunk(data + 1, size - 1);
    } else {
        whole_file(data + 1, size - 1);
    }
    return 0;
}
