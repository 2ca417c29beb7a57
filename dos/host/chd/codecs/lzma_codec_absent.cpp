// Built where liblzma is not found: lzma and cdlz hunks are not read.
#include "dos/host/chd/codecs/hunk_codecs.h"

namespace dos::host::chd {

bool read_lzma(const uint8_t* /*in*/, std::size_t /*in_bytes*/, uint8_t* /*out*/,
               std::size_t /*out_bytes*/) {
    return false;
}

const char* lzma_missing() {
    return "this build reads no lzma hunks";
}

} // namespace dos::host::chd
