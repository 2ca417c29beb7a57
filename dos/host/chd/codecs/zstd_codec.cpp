/*
 * Decodes in a single call; an error code, or a size other than out_bytes, gives false.
 */
#include "dos/host/chd/codecs/hunk_codecs.h"

#include <zstd.h>

namespace dos::host::chd {

bool read_zstd(const uint8_t* in, std::size_t in_bytes, uint8_t* out, std::size_t out_bytes) {
    const std::size_t got = ZSTD_decompress(out, out_bytes, in, in_bytes);
    return ZSTD_isError(got) == 0 && got == out_bytes;
}

const char* zstd_missing() {
    return nullptr;
}

} // namespace dos::host::chd
