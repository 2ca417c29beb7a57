// The descriptors of CD image sets: CloneCD sheets, Alcohol descriptors
// and Nero images (their footer and chunks), each giving the place of the
// first data track in its data file or the reason there is none.
//
// The input's first byte says what the rest is: 0 a CloneCD sheet's text,
// 1 an Alcohol descriptor, 2 a Nero image file whole. A place found holds a
// whole 2048-byte sector in each of its sectors and ends after it starts; a
// reason is one plain line.
#include "dos/host/alcohol/mds.h"
#include "dos/host/clonecd/ccd_sheet.h"
#include "dos/host/nero/nero.h"
#include "fuzz/fuzz_checks.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace dos::host;
using fuzzcheck::require;

class Bytes : public ImageReader {
  public:
    Bytes(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    uint64_t size() const override { return size_; }
    bool read(uint64_t offset, uint8_t* out, std::size_t length) override {
        if (offset > size_ || length > size_ - offset) {
            return false;
        }
        if (length > 0) {
            std::memcpy(out, data_ + offset, length);
        }
        return true;
    }

  private:
    const uint8_t* data_;
    std::size_t size_;
};

void check(bool found, const DataTrackPlace& place, std::string_view reason) {
    if (!found) {
        fuzzcheck::require_plain_line(reason);
        return;
    }
    require(place.stride >= place.data_at + 2048, "a sector holds its data");
    require(place.end >= place.start, "a track ends after it starts");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 1) {
        return -1;
    }
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    DataTrackPlace place;
    std::string reason;
    switch (data[0] % 3) {
    case 0:
        check(parse_clonecd_sheet(rest, place, reason), place, reason);
        break;
    case 1: {
        std::string file;
        const bool found = parse_mds(rest, place, file, reason);
        check(found, place, reason);
        if (found) {
            fuzzcheck::require_plain_line("file " + file);
        }
        break;
    }
    default: {
        Bytes file(data + 1, size - 1);
        if (recognises_nero(file)) {
            const char* refusal = nullptr;
            const bool found = find_nero_data_track(file, place, refusal);
            check(found, place, found ? "" : refusal);
        }
        break;
    }
    }
    return 0;
}
