// The CD codecs of CHD: a hunk of whole frames of 2352 sector bytes and 96
// subcode bytes, kept as the sectors of all its frames in one stream and
// their subcodes in another. cdzl, cdlz and cdzs begin with a bitmap of
// the frames whose sync and ECC were left out, then the length of the
// sectors' stream (deflate, LZMA or zstd), then the subcodes (deflate;
// zstd in cdzs). cdfl is FLAC frames of big-endian samples, then the
// subcodes in deflate.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dos::host::chd {

inline constexpr uint32_t cd_frame_bytes = 2352 + 96;

enum class CdCodec : uint8_t { cdzl, cdlz, cdzs, cdfl };

// The hunk's out_bytes (whole frames) into out; false when it cannot be.
bool read_cd_frames(CdCodec codec, const uint8_t* in, std::size_t in_bytes, uint8_t* out,
                    std::size_t out_bytes);

} // namespace dos::host::chd
