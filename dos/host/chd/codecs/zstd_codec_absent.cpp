// Built where libzstd is not found: zstd and cdzs hunks are not read.
#include "dos/host/chd/codecs/hunk_codecs.h"

namespace dos::host::chd {

bool read_zstd(const uint8_t* /*in*/, std::size_t /*in_bytes*/, uint8_t* /*out*/,
               std::size_t /*out_bytes*/) {
    return false;
}

const char* zstd_missing() {
    return "this build reads no zstd hunks";
}

} // namespace dos::host::chd
