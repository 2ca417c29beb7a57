/*
 * Decodes bare FLAC frames by putting a made-up stream header in front of them, as libFLAC expects
 * a whole stream. The decoder pulls bytes through give, which serves the header and then the
 * input, and hands samples to take, which writes them out; give, tell and take share one Feed.
 * When the output is full, the decoder's position less the header tells where the frames end, so
 * that a caller can read what follows them.
 */
#include "dos/host/chd/codecs/hunk_codecs.h"

#include <FLAC/stream_decoder.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace dos::host::chd {

namespace {

// "fLaC", then a last metadata block of type 0 (STREAMINFO) of 34 bytes.
constexpr std::size_t stream_head_bytes = 4 + 4 + 34;

std::array<uint8_t, stream_head_bytes> stream_head(uint32_t block_size) {
    std::array<uint8_t, stream_head_bytes> h{'f', 'L', 'a', 'C', 0x80, 0x00, 0x00, 34};
    // The smallest and largest block size are the same, high byte first: 2352 is 0x0930, so 09 30
    // stands here twice.
    h[8] = h[10] = static_cast<uint8_t>(block_size >> 8);
    h[9] = h[11] = static_cast<uint8_t>(block_size);
    // The frame sizes (bytes 12-17) unknown; then 20 bits of sample rate,
    // 3 of channels - 1, 5 of bits - 1, 36 of samples (unknown), MD5 none.
    constexpr uint64_t rate = 44100;
    // One 64-bit word, stored high byte first by the loop below: the rate from bit 44, the
    // channels from bit 41, the sample width from bit 36. The low 36 bits stay zero, which means
    // an unknown length.
    constexpr uint64_t format = rate << 44 | uint64_t{2 - 1} << 41 | uint64_t{16 - 1} << 36;
    for (int i = 0; i < 8; ++i) {
        h[18 + static_cast<std::size_t>(i)] = static_cast<uint8_t>(format >> (56 - 8 * i));
    }
    return h;
}

struct Feed {
    std::array<uint8_t, stream_head_bytes> head;
    const uint8_t* in;
    std::size_t in_bytes;
    std::size_t given = 0; // of head, then in
    uint8_t* out;
    std::size_t out_bytes;
    std::size_t written = 0;
    bool big_endian;
};

FLAC__StreamDecoderReadStatus give(const FLAC__StreamDecoder* /*d*/, FLAC__byte buffer[],
                                   std::size_t* bytes, void* data) {
    Feed& f = *static_cast<Feed*>(data);
    std::size_t n = 0;
    // One request may span the end of the header and the start of the input, so the loop copies a
    // piece of each. When both are used up it gives 0 bytes, reported as the end of the stream.
    while (n < *bytes && f.given < stream_head_bytes + f.in_bytes) {
        const bool head = f.given < stream_head_bytes;
        const uint8_t* from = head ? f.head.data() + f.given : f.in + (f.given - stream_head_bytes);
        const std::size_t left =
            head ? stream_head_bytes - f.given : stream_head_bytes + f.in_bytes - f.given;
        const std::size_t piece = std::min(left, *bytes - n);
        std::memcpy(buffer + n, from, piece);
        n += piece;
        f.given += piece;
    }
    *bytes = n;
    return n == 0 ? FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM
                  : FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
}

// libFLAC needs this to answer get_decode_position: it takes the bytes it has buffered but not yet
// used off the count given here.
FLAC__StreamDecoderTellStatus tell(const FLAC__StreamDecoder* /*d*/, FLAC__uint64* at, void* data) {
    *at = static_cast<const Feed*>(data)->given;
    return FLAC__STREAM_DECODER_TELL_STATUS_OK;
}

FLAC__StreamDecoderWriteStatus take(const FLAC__StreamDecoder* /*d*/, const FLAC__Frame* frame,
                                    const FLAC__int32* const channels[], void* data) {
    Feed& f = *static_cast<Feed*>(data);
    if (frame->header.channels != 2 || frame->header.bits_per_sample != 16) {
        return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
    }
    // Four bytes hold one sample of both channels. Samples beyond the room left are dropped, so a
    // long last block cannot write past out.
    for (uint32_t i = 0; i < frame->header.blocksize && f.written + 4 <= f.out_bytes; ++i) {
        for (int c = 0; c < 2; ++c) {
            // A sample of -2 becomes 0xFFFE, stored as FF FE in big-endian order and as FE FF
            // otherwise.
            const auto sample = static_cast<uint16_t>(channels[c][i]);
            f.out[f.written + (f.big_endian ? 0 : 1)] = static_cast<uint8_t>(sample >> 8);
            f.out[f.written + (f.big_endian ? 1 : 0)] = static_cast<uint8_t>(sample);
            f.written += 2;
        }
    }
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

// libFLAC refuses to begin a decoder that has no error callback, so it gets an empty one.
void ignore_error(const FLAC__StreamDecoder* /*d*/, FLAC__StreamDecoderErrorStatus /*status*/,
                  void* /*data*/) {}

bool decode(FLAC__StreamDecoder* decoder, Feed& feed, std::size_t& consumed) {
    if (FLAC__stream_decoder_init_stream(decoder, give, nullptr, tell, nullptr, nullptr, take,
                                         nullptr, ignore_error,
                                         &feed) != FLAC__STREAM_DECODER_INIT_STATUS_OK ||
        !FLAC__stream_decoder_process_until_end_of_metadata(decoder)) {
        return false;
    }
    while (feed.written < feed.out_bytes) {
        const std::size_t before = feed.written;
        // At the end of the stream libFLAC can report success without writing a sample; without
        // the check for progress the loop would then never end.
        if (!FLAC__stream_decoder_process_single(decoder) || feed.written == before) {
            return false;
        }
    }
    FLAC__uint64 at = 0;
    if (!FLAC__stream_decoder_get_decode_position(decoder, &at) || at < stream_head_bytes) {
        return false;
    }
    // The position counts the 42 header bytes too: 1042 means that 1000 bytes of the input were
    // used.
    consumed = static_cast<std::size_t>(at - stream_head_bytes);
    return consumed <= feed.in_bytes;
}

} // namespace

bool read_flac(const uint8_t* in, std::size_t in_bytes, uint32_t block_size, bool big_endian,
               uint8_t* out, std::size_t out_bytes, std::size_t& consumed) {
    consumed = 0;
    FLAC__StreamDecoder* decoder = FLAC__stream_decoder_new();
    if (decoder == nullptr) {
        return false;
    }
    Feed feed{stream_head(block_size), in, in_bytes, 0, nullptr, out_bytes, 0, big_endian};
    feed.out = out;
    const bool filled = decode(decoder, feed, consumed);
    FLAC__stream_decoder_finish(decoder);
    FLAC__stream_decoder_delete(decoder);
    return filled;
}

const char* flac_missing() {
    return nullptr;
}

} // namespace dos::host::chd
