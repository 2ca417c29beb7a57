/*
 * Unpacks a hunk of CD frames in two steps. The input is first split into two streams, which
 * decode into one buffer with the hunk's sector bytes in front and its subcodes behind them. Then
 * read_cd_frames weaves that buffer into frames of 2352 + 96 bytes and rebuilds sync and parity
 * where the bitmap asks for it. If either stream fails, the result is false and out has not been
 * touched.
 */
#include "dos/host/chd/codecs/cd_codecs.h"

#include "dos/host/chd/codecs/cd_ecc.h"
#include "dos/host/chd/codecs/hunk_codecs.h"

#include <cstring>
#include <vector>

namespace dos::host::chd {

namespace {

constexpr uint32_t subcode_bytes = 96;

// The FLAC block size of a CD hunk's sectors: a quarter of their bytes,
// halved until it is at most one sector.
uint32_t cd_flac_block(std::size_t sector_bytes) {
    auto block = static_cast<uint32_t>(sector_bytes / 4);
    // A hunk of 8 frames has 18816 sector bytes: a quarter is 4704, halved once to 2352, which
    // fits.
    while (block > cd_sector_bytes) {
        block /= 2;
    }
    return block;
}

bool base_stream(CdCodec codec, const uint8_t* in, std::size_t in_bytes, uint8_t* out,
                 std::size_t out_bytes) {
    switch (codec) {
    case CdCodec::cdzl:
        return read_deflate(in, in_bytes, out, out_bytes);
    case CdCodec::cdlz:
        return read_lzma(in, in_bytes, out, out_bytes);
    case CdCodec::cdzs:
        return read_zstd(in, in_bytes, out, out_bytes);
    case CdCodec::cdfl:
        // cdfl does not get here: split_streams reads it on a path of its own, with no stored
        // length to go by.
        break;
    }
    return false;
}

// The sectors and subcodes, each stream whole, into buffer; the bitmap of
// the frames to make again into ecc (none for cdfl).
bool split_streams(CdCodec codec, const uint8_t* in, std::size_t in_bytes, uint32_t frames,
                   std::size_t out_bytes, uint8_t* buffer, const uint8_t*& ecc) {
    uint8_t* sectors = buffer;
    uint8_t* subcodes = buffer + std::size_t{frames} * cd_sector_bytes;
    const std::size_t sector_bytes = std::size_t{frames} * cd_sector_bytes;
    const std::size_t subcode_total = std::size_t{frames} * subcode_bytes;
    if (codec == CdCodec::cdfl) {
        ecc = nullptr;
        std::size_t used = 0;
        // Nothing records where the FLAC frames end, so the subcodes can only be found through
        // used, which read_flac must set first; the order of these calls matters.
        return in_bytes > 0 &&
               read_flac(in, in_bytes, cd_flac_block(sector_bytes), true, sectors, sector_bytes,
                         used) &&
               read_deflate(in + used, in_bytes - used, subcodes, subcode_total);
    }
    const std::size_t bitmap = (frames + 7) / 8;
    // For 8 frames out_bytes is 19584, so the bitmap takes 1 byte, the length 2, and head is 3.
    const std::size_t length_bytes = out_bytes < 65536 ? 2 : 3;
    const std::size_t head = bitmap + length_bytes;
    if (in_bytes < head) {
        return false;
    }
    std::size_t base = std::size_t{in[bitmap]} << 8 | in[bitmap + 1];
    if (length_bytes == 3) {
        base = base << 8 | in[bitmap + 2];
    }
    // in_bytes is at least head by now, so the subtraction cannot wrap, and a length that runs
    // past the input is refused before it is used.
    if (base > in_bytes - head) {
        return false;
    }
    ecc = in;
    const uint8_t* rest = in + head + base;
    const std::size_t rest_bytes = in_bytes - head - base;
    return base_stream(codec, in + head, base, sectors, sector_bytes) &&
           (codec == CdCodec::cdzs ? read_zstd(rest, rest_bytes, subcodes, subcode_total)
                                   : read_deflate(rest, rest_bytes, subcodes, subcode_total));
}

} // namespace

bool read_cd_frames(CdCodec codec, const uint8_t* in, std::size_t in_bytes, uint8_t* out,
                    std::size_t out_bytes) {
    if (out_bytes == 0 || out_bytes % cd_frame_bytes != 0) {
        return false;
    }
    const auto frames = static_cast<uint32_t>(out_bytes / cd_frame_bytes);
    std::vector<uint8_t> buffer(out_bytes);
    const uint8_t* ecc = nullptr;
    if (!split_streams(codec, in, in_bytes, frames, out_bytes, buffer.data(), ecc)) {
        return false;
    }
    for (uint32_t f = 0; f < frames; ++f) {
        uint8_t* frame = out + std::size_t{f} * cd_frame_bytes;
        std::memcpy(frame, buffer.data() + std::size_t{f} * cd_sector_bytes, cd_sector_bytes);
        std::memcpy(frame + cd_sector_bytes,
                    buffer.data() + std::size_t{frames} * cd_sector_bytes +
                        std::size_t{f} * subcode_bytes,
                    subcode_bytes);
        // Bits run from the lowest up: frame 10 is bit 2 of byte 1. The sector has to be copied in
        // before this, as the parity is worked out from its bytes.
        if (ecc != nullptr && (ecc[f / 8] & (1U << (f % 8))) != 0) {
            restore_sync_and_ecc(frame);
        }
    }
    return true;
}

} // namespace dos::host::chd
