// Built where libFLAC is not found: flac and cdfl hunks are not read.
#include "dos/host/chd/codecs/hunk_codecs.h"

namespace dos::host::chd {

bool read_flac(const uint8_t* /*in*/, std::size_t /*in_bytes*/, uint32_t /*block_size*/,
               bool /*big_endian*/, uint8_t* /*out*/, std::size_t /*out_bytes*/,
               std::size_t& consumed) {
    consumed = 0;
    return false;
}

const char* flac_missing() {
    return "this build reads no flac hunks";
}

} // namespace dos::host::chd
