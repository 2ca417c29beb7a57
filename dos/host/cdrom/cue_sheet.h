// Cue sheets: the text that gives a disc's tracks and the files holding
// them. FILE "name" BINARY (quoted or not), then its tracks: TRACK nn MODE,
// INDEX 00 and INDEX 01 mm:ss:ff (75 frames a second) giving where the
// track's pregap and the track itself begin within the file. PREGAP and
// POSTGAP are not in the file; REM, CATALOG, TITLE, PERFORMER, SONGWRITER,
// FLAGS, ISRC, CDTEXTFILE and keywords unknown here carry nothing for the
// data. Lines end in LF or CR LF; a UTF-8 byte-order mark may open the text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dos::host {

enum class TrackMode : uint8_t { mode1_2048, mode1_2352, mode2_2336, mode2_2352, audio };

struct CueTrack {
    unsigned number = 0;
    TrackMode mode = TrackMode::audio;
    std::optional<uint64_t> pregap; // INDEX 00: frames into its file
    std::optional<uint64_t> start;  // INDEX 01
};

struct CueFile {
    std::string name; // as the sheet writes it
    std::vector<CueTrack> tracks;
};

struct CueSheet {
    std::vector<CueFile> files;
};

// The sheet in text; false, with the reason, for a line that breaks it: a
// TRACK before any FILE, an INDEX before any TRACK, a track number, mode or
// time that is not one, an INDEX before the one above it in its file.
bool parse_cue_sheet(std::string_view text, CueSheet& sheet, std::string& reason);

// True for a keyword of cue sheets, in any case.
bool cue_keyword(std::string_view word);

// True when a file of this name, whose first bytes are head, is a cue
// sheet: its name ends in ".cue" in any case, or its first word (after a
// byte-order mark and blanks) is a cue keyword.
bool looks_like_cue_sheet(std::string_view name, std::string_view head);

} // namespace dos::host
