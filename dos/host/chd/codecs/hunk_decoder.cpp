/*
 * Maps a codec's four-letter tag to the function that reads its hunks. codec_refusal answers from
 * a table whether this build can read a tag at all, and decompress_hunk does the work through a
 * switch over the same tags. The two lists have to agree: a tag in the table alone would be
 * accepted and then fail on each hunk.
 */
#include "dos/host/chd/codecs/hunk_decoder.h"

#include "dos/host/chd/chd_header.h"
#include "dos/host/chd/codecs/cd_codecs.h"
#include "dos/host/chd/codecs/hunk_codecs.h"

namespace dos::host::chd {

namespace {

// The first letter lands in the highest byte, so "zlib" is 0x7A6C6962. The array of 5 counts the
// closing null, and the cast to uint8_t keeps a negative char from spreading its sign. Being
// constexpr, it can make the case labels below.
constexpr uint32_t tag(const char (&name)[5]) {
    return static_cast<uint32_t>(static_cast<uint8_t>(name[0])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(name[1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(name[2])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(name[3]));
}

enum class Library : uint8_t { zlib, lzma, zstd, flac, own };

struct Codec {
    uint32_t tag;
    Library library;
};

constexpr Codec codecs[] = {
    {tag("zlib"), Library::zlib}, {tag("lzma"), Library::lzma}, {tag("huff"), Library::own},
    {tag("flac"), Library::flac}, {tag("zstd"), Library::zstd}, {tag("cdzl"), Library::zlib},
    {tag("cdlz"), Library::lzma}, {tag("cdfl"), Library::flac}, {tag("cdzs"), Library::zstd},
};

// The flac codec's first byte gives the samples' byte order; its frames
// hold blocks of a quarter of the hunk, halved until at most 2048.
bool flac_hunk(const uint8_t* in, std::size_t in_bytes, uint8_t* out, std::size_t out_bytes) {
    // An empty hunk is refused here, before its first byte is read.
    if (in_bytes < 1 || (in[0] != 'L' && in[0] != 'B')) {
        return false;
    }
    // A hunk of 19584 bytes gives 4896, then 2448, then 1224.
    auto block = static_cast<uint32_t>(out_bytes / 4);
    while (block > 2048) {
        block /= 2;
    }
    std::size_t used = 0;
    // Four bytes are one 16-bit sample for each of two channels, so a hunk of another length could
    // not be filled exactly.
    return out_bytes % 4 == 0 &&
           read_flac(in + 1, in_bytes - 1, block, in[0] == 'B', out, out_bytes, used);
}

} // namespace

std::string codec_refusal(uint32_t t) {
    for (const Codec& c : codecs) {
        if (c.tag != t) {
            continue;
        }
        const char* missing = nullptr;
        switch (c.library) {
        case Library::lzma:
            missing = lzma_missing();
            break;
        case Library::zstd:
            missing = zstd_missing();
            break;
        case Library::flac:
            missing = flac_missing();
            break;
        // These have no function that reports them missing, so their tags are accepted in any
        // build.
        case Library::zlib:
        case Library::own:
            break;
        }
        return missing != nullptr ? missing : "";
    }
    return "a CHD codec this program does not know: " + tag_text(t);
}

bool decompress_hunk(uint32_t t, const uint8_t* in, std::size_t in_bytes, uint8_t* out,
                     std::size_t out_bytes) {
    switch (t) {
    case tag("zlib"):
        return read_deflate(in, in_bytes, out, out_bytes);
    case tag("lzma"):
        return read_lzma(in, in_bytes, out, out_bytes);
    case tag("huff"):
        return read_huff(in, in_bytes, out, out_bytes);
    case tag("flac"):
        return flac_hunk(in, in_bytes, out, out_bytes);
    case tag("zstd"):
        return read_zstd(in, in_bytes, out, out_bytes);
    case tag("cdzl"):
        return read_cd_frames(CdCodec::cdzl, in, in_bytes, out, out_bytes);
    case tag("cdlz"):
        return read_cd_frames(CdCodec::cdlz, in, in_bytes, out, out_bytes);
    case tag("cdfl"):
        return read_cd_frames(CdCodec::cdfl, in, in_bytes, out, out_bytes);
    case tag("cdzs"):
        return read_cd_frames(CdCodec::cdzs, in, in_bytes, out, out_bytes);
    default:
        // An unknown tag is only a plain failure here; codec_refusal has the words for it.
        return false;
    }
}

} // namespace dos::host::chd
