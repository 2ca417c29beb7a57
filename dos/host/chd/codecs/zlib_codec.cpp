/*
 * Inflates a whole stream in one call and judges it by the number of bytes written.
 */
#include "dos/host/chd/codecs/hunk_codecs.h"

#include <climits>
#include <zlib.h>

namespace dos::host::chd {

bool read_deflate(const uint8_t* in, std::size_t in_bytes, uint8_t* out, std::size_t out_bytes) {
    // zlib counts in uInt, so larger sizes would be cut short by the casts below.
    if (in_bytes > UINT_MAX || out_bytes > UINT_MAX) {
        return false;
    }
    z_stream z{};
    // Negative window bits select raw deflate.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) {
        return false;
    }
    z.next_in = const_cast<Bytef*>(in);
    z.avail_in = static_cast<uInt>(in_bytes);
    z.next_out = out;
    z.avail_out = static_cast<uInt>(out_bytes);
    const int status = inflate(&z, Z_FINISH);
    // Z_BUF_ERROR can mean just that the output filled up before the end mark was reached.
    const bool filled = (status == Z_STREAM_END || status == Z_OK || status == Z_BUF_ERROR) &&
                        z.total_out == out_bytes;
    inflateEnd(&z);
    return filled;
}

} // namespace dos::host::chd
