/*
 * Picks the first non-audio track of a cue sheet and turns its frame positions into byte offsets
 * within the file that holds it. first_data_track takes the sector size and data offset from
 * sector_layout, then has byte_of_frame work out the start and the end. Tracks of one file may
 * differ in sector size, so an offset is summed track by track.
 */
#include "dos/host/cdrom/cue_track.h"

#include <optional>

namespace dos::host {

namespace {

// Where a track's frames begin in its file.
std::optional<uint64_t> first_frame(const CueTrack& t) {
    return t.pregap ? t.pregap : t.start;
}

// The byte of file that frame (counted from the file's start) begins at.
uint64_t byte_of_frame(const CueFile& file, uint64_t frame) {
    uint64_t byte = 0;
    uint64_t begin = 0;
    // The file needs at least one track, and first frames must not decrease down the list, or the
    // unsigned differences wrap. With a mode1_2048 track from frame 0 and an audio track from 100,
    // frame 250 gives 100 * 2048 + 150 * raw_sector.
    uint32_t stride = sector_layout(file.tracks.front().mode).stride;
    for (const CueTrack& t : file.tracks) {
        const std::optional<uint64_t> b = first_frame(t);
        if (!b) {
            continue;
        }
        if (*b >= frame) {
            break;
        }
        byte += (*b - begin) * stride;
        begin = *b;
        stride = sector_layout(t.mode).stride;
    }
    return byte + (frame - begin) * stride;
}

} // namespace

std::string track_number(unsigned number) {
    std::string text = std::to_string(number);
    if (text.size() < 2) {
        text.insert(text.begin(), '0');
    }
    return text;
}

TrackLayout sector_layout(TrackMode mode) {
    switch (mode) {
    case TrackMode::mode1_2048:
        return {0, UINT64_MAX, 2048, 0};
    case TrackMode::mode1_2352:
        return {0, UINT64_MAX, raw_sector, mode1_data};
    case TrackMode::mode2_2336:
        return {0, UINT64_MAX, mode2_sector, mode2_2336_data};
    case TrackMode::mode2_2352:
        return {0, UINT64_MAX, raw_sector, mode2_form1_data};
    case TrackMode::audio:
        break;
    }
    return {0, UINT64_MAX, raw_sector, 0};
}

bool first_data_track(const CueSheet& sheet, CueDataTrack& track, std::string& reason) {
    for (const CueFile& file : sheet.files) {
        for (std::size_t i = 0; i < file.tracks.size(); ++i) {
            const CueTrack& t = file.tracks[i];
            if (t.mode == TrackMode::audio) {
                continue;
            }
            if (!t.start) {
                reason = "track " + track_number(t.number) + " of the cue sheet has no INDEX 01";
                return false;
            }
            // The end stays at UINT64_MAX when no later track of this file has an index.
            track = {file.name, t.number, sector_layout(t.mode)};
            track.layout.start = byte_of_frame(file, *t.start);
            for (std::size_t next = i + 1; next < file.tracks.size(); ++next) {
                // The next track's INDEX 00 is preferred, which keeps its pregap out of this
                // track.
                if (const std::optional<uint64_t> b = first_frame(file.tracks[next])) {
                    track.layout.end = byte_of_frame(file, *b);
                    break;
                }
            }
            return true;
        }
    }
    reason = "the cue sheet has no data track";
    return false;
}

} // namespace dos::host
