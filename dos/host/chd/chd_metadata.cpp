/*
 * Collects the CD tracks a CHD's metadata describes and works out where the first data track lies.
 * read_metadata follows the chain of entries by their next offsets and parses the track entries
 * into Metadata. first_data_track then adds up the frames of those tracks, so it depends on their
 * being in disc order.
 */
#include "dos/host/chd/chd_metadata.h"

#include "dos/host/drives/byte_order.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

namespace dos::host::chd {

namespace {

// Packs the letters first to last from the top byte, to compare with get_be32: "CHT2" is
// 0x43485432. The uint8_t casts keep a negative char from spreading its sign bits.
constexpr uint32_t tag(const char (&name)[5]) {
    return static_cast<uint32_t>(static_cast<uint8_t>(name[0])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(name[1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(name[2])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(name[3]));
}

constexpr std::size_t entry_head = 16;
constexpr uint32_t most_entries = 4096;
constexpr uint32_t frame_bytes = 2352 + 96;
constexpr uint32_t track_padding = 4;

// The value after "NAME:" in a track entry's words, or "" when absent.
std::string_view field(std::string_view text, std::string_view name) {
    // The name must begin a word and be followed by a colon, so TYPE does not match PGTYPE.
    // Without a further space, end is the text's size and the loop stops.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string_view word = text.substr(at, end - at);
        if (word.size() > name.size() && word.substr(0, name.size()) == name &&
            word[name.size()] == ':') {
            return word.substr(name.size() + 1);
        }
        at = end + 1;
    }
    return {};
}

// The whole text must be decimal digits that fit 32 bits; an empty text, as field gives for an
// absent name, fails.
bool number(std::string_view text, uint32_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size();
}

bool parse_track(std::string_view text, bool with_gaps, CdTrackInfo& track) {
    // The text may end in a NUL.
    text = text.substr(0, text.find('\0'));
    track.type = std::string(field(text, "TYPE"));
    if (!number(field(text, "TRACK"), track.number) ||
        !number(field(text, "FRAMES"), track.frames) || track.type.empty()) {
        return false;
    }
    if (with_gaps) {
        const std::string_view pregap_type = field(text, "PGTYPE");
        track.pregap_kept = !pregap_type.empty() && pregap_type[0] == 'V';
        return number(field(text, "PREGAP"), track.pregap);
    }
    return true;
}

struct SectorKind {
    std::string_view type;
    uint32_t data_at; // in the frame; 2048-byte kinds hold the data first
};

// Raw mode 1 has 12 sync and 4 header bytes before the data, raw mode 2 a subheader of 8 more; the
// kinds at 8 begin with that subheader.
constexpr SectorKind data_kinds[] = {
    {"MODE1", 0},       {"MODE1_RAW", 16},     {"MODE2", 8},
    {"MODE2_FORM1", 0}, {"MODE2_FORM_MIX", 8}, {"MODE2_RAW", 24},
};

} // namespace

bool read_metadata(ImageReader& file, uint64_t offset, Metadata& metadata, std::string& why) {
    metadata = {};
    // The count bounds the walk, since a next offset may lead back to an earlier entry.
    for (uint32_t count = 0; offset != 0; ++count) {
        std::array<uint8_t, entry_head> head{};
        if (count == most_entries) {
            why = "the CHD metadata chain does not end";
            return false;
        }
        if (!file.read(offset, head.data(), head.size())) {
            why = "CHD metadata lies outside the file";
            return false;
        }
        const uint32_t kind = get_be32(head.data());
        // The top byte holds the flags; masking it off also keeps the text allocated below under
        // 16 MiB.
        const uint32_t length = get_be32(head.data() + 4) & 0xFFFFFF;
        const uint64_t next = get_be64(head.data() + 8);
        if (kind == tag("CHCD")) {
            why = "a CD CHD in the oldest track form (CHCD), which is not read";
            return false;
        }
        if (kind == tag("CHT2") || kind == tag("CHTR")) {
            std::string text(length, '\0');
            CdTrackInfo track;
            if (!file.read(offset + entry_head, reinterpret_cast<uint8_t*>(text.data()), length) ||
                !parse_track(text, kind == tag("CHT2"), track)) {
                why = "a CHD track entry that cannot be read";
                return false;
            }
            metadata.cd = true;
            metadata.tracks.push_back(std::move(track));
        }
        offset = next;
    }
    return true;
}

std::optional<DataTrack> first_data_track(const std::vector<CdTrackInfo>& tracks) {
    uint64_t frame = 0;
    for (const CdTrackInfo& t : tracks) {
        for (const SectorKind& kind : data_kinds) {
            if (t.type != kind.type) {
                continue;
            }
            // A kept pregap is part of frames, so the start moves past it, at most to the track's
            // end. With 1234 frames and 150 of pregap at frame 0, start is 150 * 2448 = 367200 and
            // end 1234 * 2448 = 3020832.
            const uint32_t skipped = t.pregap_kept ? std::min(t.pregap, t.frames) : 0;
            return DataTrack{t.number, (frame + skipped) * frame_bytes,
                             (frame + t.frames) * frame_bytes, kind.data_at};
        }
        // Tracks of other types still take up room: 1234 frames advance the position by 1236.
        // Widening first keeps the rounding from wrapping.
        frame += (uint64_t{t.frames} + track_padding - 1) / track_padding * track_padding;
    }
    return std::nullopt;
}

} // namespace dos::host::chd
