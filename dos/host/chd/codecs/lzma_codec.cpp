#include "dos/host/chd/codecs/hunk_codecs.h"

#include <algorithm>
#include <lzma.h>

namespace dos::host::chd {

bool read_lzma(const uint8_t* in, std::size_t in_bytes, uint8_t* out, std::size_t out_bytes) {
    // A dictionary as large as the output holds every distance it can use.
    constexpr uint32_t smallest_dictionary = 4096;
    lzma_options_lzma options{};
    options.dict_size = std::max<uint32_t>(smallest_dictionary, static_cast<uint32_t>(out_bytes));
    options.lc = 3;
    options.lp = 0;
    options.pb = 2;
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    lzma_stream s = LZMA_STREAM_INIT;
    if (lzma_raw_decoder(&s, filters) != LZMA_OK) {
        return false;
    }
    s.next_in = in;
    s.avail_in = in_bytes;
    s.next_out = out;
    s.avail_out = out_bytes;
    // No end mark: the stream ends when the output is full.
    lzma_ret status = LZMA_OK;
    while (status == LZMA_OK && s.avail_out > 0) {
        const std::size_t before = s.avail_in + s.avail_out;
        status = lzma_code(&s, LZMA_RUN);
        if (s.avail_in + s.avail_out == before) {
            break;
        }
    }
    const bool filled = (status == LZMA_OK || status == LZMA_STREAM_END) && s.avail_out == 0;
    lzma_end(&s);
    return filled;
}

const char* lzma_missing() {
    return nullptr;
}

} // namespace dos::host::chd
