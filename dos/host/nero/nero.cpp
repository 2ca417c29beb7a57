/*
 * The footer leads to a block of chunks before it, which is read into memory whole and walked
 * once. Track records of either kind are reduced to mode, stride, start and end and gathered in
 * chunk order; the first that is not audio then decides the result. Reading the file is kept apart
 * from parsing, so parse_nero_chunks works on plain bytes. On failure the refusal points at a
 * string literal, which the caller need not free.
 */
#include "dos/host/nero/nero.h"

#include "dos/host/drives/byte_order.h"

#include <array>
#include <cstring>
#include <vector>

namespace dos::host {

namespace {

// The chunks may take at most 1 MiB, which bounds the buffer a damaged footer can ask for.
constexpr std::size_t largest_chunks = std::size_t{1} << 20;
constexpr std::size_t dao_header = 22;
constexpr std::size_t dao_track_fields = 18; // ISRC, sector size, mode, 3 unknown

// How a track of a Nero mode lays out its sectors.
struct NeroMode {
    uint8_t code;
    uint32_t sector; // bytes a sector for the track-at-once chunks
    // Bytes to skip in each sector before its 2048 bytes of user data.
    uint32_t data_at;
    bool audio;
};

constexpr NeroMode nero_modes[] = {
    {0x00, 2048, 0, false},  // mode 1
    {0x02, 2048, 0, false},  // mode 2 form 1
    {0x03, 2336, 8, false},  // mode 2, no sync or header
    {0x05, 2352, 16, false}, // mode 1, raw
    {0x06, 2352, 24, false}, // mode 2 form 1, raw
    {0x07, 2352, 0, true},   // audio
    {0x0F, 2448, 16, false}, // mode 1, raw with subchannel
    {0x10, 2448, 0, true},   // audio with subchannel
    {0x11, 2448, 24, false}, // mode 2 form 1, raw with subchannel
};

const NeroMode* mode_of(uint8_t code) {
    for (const NeroMode& m : nero_modes) {
        if (m.code == code) {
            return &m;
        }
    }
    return nullptr;
}

// A track's place as a chunk gives it.
struct NeroTrack {
    uint8_t mode;
    uint32_t stride;
    uint64_t start;
    uint64_t end;
};

// The first track of a data mode into place; false when it is of no mode
// read or there is none.
bool first_data_track(const std::vector<NeroTrack>& tracks, DataTrackPlace& place,
                      const char*& refusal) {
    for (const NeroTrack& t : tracks) {
        const NeroMode* mode = mode_of(t.mode);
        // Known audio is passed over, but an unknown mode stops the search, since that track might
        // be the data track.
        if (mode != nullptr && mode->audio) {
            continue;
        }
        // A sector must hold the skipped bytes and 2048 of data: mode 05h needs a stride of at
        // least 16 + 2048 = 2064.
        if (mode == nullptr || t.stride < mode->data_at + 2048) {
            refusal = "the Nero image's first data track is of a mode not read";
            return false;
        }
        if (t.end < t.start) {
            refusal = "the Nero image's first data track ends before it starts";
            return false;
        }
        place = {t.start, t.end, t.stride, mode->data_at};
        return true;
    }
    refusal = tracks.empty() ? "the Nero image's chunks name no track"
                             : "the Nero image holds no data track";
    return false;
}

void read_dao(const uint8_t* body, std::size_t size, bool wide, std::vector<NeroTrack>& tracks) {
    // A record is 18 bytes and three offsets, so 42 bytes when wide and 30 when not; a partial one
    // at the end is left unread. Index 0, at byte 18, is passed over and the track starts at index
    // 1.
    const std::size_t each = dao_track_fields + (wide ? 24 : 12);
    for (std::size_t at = dao_header; at + each <= size; at += each) {
        const uint8_t* t = body + at;
        const uint64_t index1 = wide ? get_be64(t + 26) : get_be32(t + 22);
        const uint64_t end = wide ? get_be64(t + 34) : get_be32(t + 26);
        tracks.push_back({t[14], get_be16(t + 12), index1, end});
    }
}

void read_etn(const uint8_t* body, std::size_t size, bool wide, std::vector<NeroTrack>& tracks) {
    const std::size_t each = wide ? 32 : 20;
    for (std::size_t at = 0; at + each <= size; at += each) {
        const uint8_t* t = body + at;
        const uint64_t offset = wide ? get_be64(t) : get_be32(t);
        const uint64_t length = wide ? get_be64(t + 8) : get_be32(t + 4);
        const auto code = static_cast<uint8_t>(get_be32(t + (wide ? 16 : 8)));
        const NeroMode* mode = mode_of(code);
        // A sum past 64 bits is held at the largest value instead of wrapping round to an end
        // before the start.
        const uint64_t end = length <= UINT64_MAX - offset ? offset + length : UINT64_MAX;
        // An unknown mode gets stride 0 here and is left for first_data_track to refuse.
        tracks.push_back({code, mode != nullptr ? mode->sector : 0, offset, end});
    }
}

} // namespace

bool recognises_nero(ImageReader& file) {
    std::array<uint8_t, 12> tail{};
    if (file.size() < tail.size() || !file.read(file.size() - tail.size(), tail.data(), 12)) {
        return false;
    }
    return std::memcmp(tail.data(), "NER5", 4) == 0 || std::memcmp(tail.data() + 4, "NERO", 4) == 0;
}

bool parse_nero_chunks(const uint8_t* chunks, std::size_t size, DataTrackPlace& place,
                       const char*& refusal) {
    std::vector<NeroTrack> tracks;
    for (std::size_t at = 0; at + 8 <= size;) {
        const uint8_t* id = chunks + at;
        const uint32_t length = get_be32(id + 4);
        if (std::memcmp(id, "END!", 4) == 0) {
            break;
        }
        // The loop has made sure of at + 8 <= size, so the subtraction cannot wrap: with size 50
        // and at 0, a length of 42 fits and 43 is refused.
        if (length > size - at - 8) {
            refusal = "the Nero image's chunks are cut short";
            return false;
        }
        const uint8_t* body = id + 8;
        if (std::memcmp(id, "DAOX", 4) == 0 || std::memcmp(id, "DAOI", 4) == 0) {
            read_dao(body, length, id[3] == 'X', tracks);
        } else if (std::memcmp(id, "ETN2", 4) == 0 || std::memcmp(id, "ETNF", 4) == 0) {
            read_etn(body, length, id[3] == '2', tracks);
        }
        at += 8 + std::size_t{length};
    }
    return first_data_track(tracks, place, refusal);
}

bool find_nero_data_track(ImageReader& file, DataTrackPlace& place, const char*& refusal) {
    std::array<uint8_t, 12> tail{};
    const uint64_t size = file.size();
    if (size < tail.size() || !file.read(size - tail.size(), tail.data(), tail.size())) {
        refusal = "the Nero image's footer cannot be read";
        return false;
    }
    const bool wide = std::memcmp(tail.data(), "NER5", 4) == 0;
    const uint64_t footer = wide ? 12 : 8;
    const uint64_t offset = wide ? get_be64(tail.data() + 4) : get_be32(tail.data() + 8);
    // The file has at least 12 bytes, so size - footer cannot wrap, and the first test guards the
    // subtraction in the second. In a file of 1000 bytes a wide footer with offset 900 leaves 88
    // bytes of chunks.
    if (offset > size - footer || size - footer - offset > largest_chunks) {
        refusal = "the Nero image's footer points outside the file or at too much";
        return false;
    }
    std::vector<uint8_t> chunks(static_cast<std::size_t>(size - footer - offset));
    if (!chunks.empty() && !file.read(offset, chunks.data(), chunks.size())) {
        refusal = "the Nero image's chunks cannot be read";
        return false;
    }
    return parse_nero_chunks(chunks.data(), chunks.size(), place, refusal);
}

} // namespace dos::host
