#include "dos/host/chd/codecs/hunk_codecs.h"

#include <algorithm>
#include <lzma.h>

namespace dos::host::chd {

namespace {

// One decoder a thread, begun again for each stream: liblzma keeps its
// memory when it is begun with the same filter, which saves allocating
// and freeing a dictionary a hunk.
struct Decoder {
    lzma_stream stream = LZMA_STREAM_INIT;
    Decoder() = default;
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
    ~Decoder() { lzma_end(&stream); }
};

} // namespace

bool read_lzma(const uint8_t* in, std::size_t in_bytes, uint8_t* out, std::size_t out_bytes) {
    // A dictionary as large as the output holds every distance it can use;
    // one of 1 MiB holds any hunk's, and keeps the decoder's size the same.
    constexpr uint32_t dictionary = uint32_t{1} << 20;
    if (out_bytes > dictionary) {
        return false;
    }
    lzma_options_lzma options{};
    options.dict_size = dictionary;
    options.lc = 3;
    options.lp = 0;
    options.pb = 2;
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    thread_local Decoder decoder;
    lzma_stream& s = decoder.stream;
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
    return (status == LZMA_OK || status == LZMA_STREAM_END) && s.avail_out == 0;
}

const char* lzma_missing() {
    return nullptr;
}

} // namespace dos::host::chd
