/*
 * Parses the text of a cue sheet into files, their tracks and the tracks' index times, and tells
 * whether a file looks like a sheet at all. parse_cue_sheet cuts the text into lines and take_line
 * acts on the keyword: FILE appends a file, TRACK a track to the last file, INDEX a time to the
 * last track. The order of the lines thus decides what belongs to what. The first bad line ends
 * the parse, with its number in the reason.
 */
#include "dos/host/cdrom/cue_sheet.h"

#include "dos/host/drives/dos_path.h"

#include <array>
#include <cctype>

namespace dos::host {

namespace {

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
constexpr std::string_view blanks = " \t";

struct ModeName {
    std::string_view name;
    TrackMode mode;
};
constexpr std::array<ModeName, 5> mode_names = {{
    {"MODE1/2048", TrackMode::mode1_2048},
    {"MODE1/2352", TrackMode::mode1_2352},
    {"MODE2/2336", TrackMode::mode2_2336},
    {"MODE2/2352", TrackMode::mode2_2352},
    {"AUDIO", TrackMode::audio},
}};

// Used only to recognise a sheet. The parser acts on FILE, TRACK and INDEX and passes over other
// keywords, known or not.
constexpr std::array<std::string_view, 13> keywords = {
    "FILE",  "TRACK", "INDEX",     "PREGAP",     "POSTGAP",    "REM",  "CATALOG",
    "TITLE", "FLAGS", "PERFORMER", "SONGWRITER", "CDTEXTFILE", "ISRC",
};

// One word of a line: a run of non-blanks, or a quoted text (to the closing
// quote, or to the end of the line).
struct Word {
    std::string_view text;
    std::size_t end; // just past it in the line
    bool quoted;
};

// The quotes are left out of the text but counted in end: in FILE "My Game.bin" BINARY, searched
// from 4, the text is My Game.bin and end is 18, just past the closing quote.
std::optional<Word> next_word(std::string_view line, std::size_t from) {
    const std::size_t at = line.find_first_not_of(blanks, from);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    if (line[at] == '"') {
        const std::size_t close = line.find('"', at + 1);
        const std::size_t end = close == std::string_view::npos ? line.size() : close;
        // Without a closing quote end is already the line's length, so the step past the quote is
        // held to it.
        return Word{line.substr(at + 1, end - at - 1), std::min(line.size(), end + 1), true};
    }
    const std::size_t end = std::min(line.find_first_of(blanks, at), line.size());
    return Word{line.substr(at, end - at), end, false};
}

// The limit on the length also keeps number_of from overflowing. An empty word fails, which is how
// a missing number is caught.
bool digits(std::string_view s, std::size_t most) {
    if (s.empty() || s.size() > most) {
        return false;
    }
    for (const char c : s) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// Takes only text that digits has passed; it checks nothing itself.
unsigned number_of(std::string_view s) {
    unsigned n = 0;
    for (const char c : s) {
        n = n * 10 + static_cast<unsigned>(c - '0');
    }
    return n;
}

// mm:ss:ff as frames.
std::optional<uint64_t> time_of(std::string_view s) {
    const std::size_t first = s.find(':');
    // A missing first colon carries its npos over, so one test covers both.
    const std::size_t second = first == std::string_view::npos ? first : s.find(':', first + 1);
    if (second == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view mm = s.substr(0, first);
    const std::string_view ss = s.substr(first + 1, second - first - 1);
    const std::string_view ff = s.substr(second + 1);
    // The minutes may have three digits, for times past 99:59:74. A third colon ends up in ff and
    // fails there.
    if (!digits(mm, 3) || !digits(ss, 2) || !digits(ff, 2) || number_of(ss) >= 60 ||
        number_of(ff) >= 75) {
        return std::nullopt;
    }
    // A second has 75 frames: 02:03:04 is (2 x 60 + 3) x 75 + 4 = 9229.
    return (uint64_t{number_of(mm)} * 60 + number_of(ss)) * 75 + number_of(ff);
}

// The name of a FILE line whose keyword ends at from: the quoted text, or
// the words before the last (the file's type), or the only word.
std::string file_name(std::string_view line, std::size_t from) {
    const std::optional<Word> first = next_word(line, from);
    if (!first) {
        return "";
    }
    if (first->quoted) {
        return std::string(first->text);
    }
    // An unquoted name may hold blanks, so the last word is taken as the type. FILE My Game.bin
    // BINARY has its last word at 17 and its name from 5, which gives "My Game.bin " before the
    // trim.
    std::size_t last_start = std::string_view::npos;
    for (std::optional<Word> w = next_word(line, first->end); w; w = next_word(line, w->end)) {
        last_start = w->end - w->text.size();
    }
    if (last_start == std::string_view::npos) {
        return std::string(first->text);
    }
    // Cut from the line in one piece rather than joined from words, so that blanks inside the name
    // stay as written.
    const std::string_view name = line.substr(first->end - first->text.size(),
                                              last_start - (first->end - first->text.size()));
    return std::string(name.substr(0, name.find_last_not_of(blanks) + 1));
}

std::optional<TrackMode> mode_of(std::string_view word) {
    for (const ModeName& m : mode_names) {
        if (same_ignoring_case(word, m.name)) {
            return m.mode;
        }
    }
    return std::nullopt;
}

// The state of a parse: the sheet so far, and the last index of the file
// being read (indexes within a file never go back).
struct SheetParse {
    // The last file and its last track in here are the ones that the next line adds to.
    CueSheet& sheet;
    uint64_t last_index = 0;
};

bool take_track(SheetParse& p, std::string_view number, std::string_view mode_word,
                std::string& reason) {
    if (p.sheet.files.empty()) {
        reason = "TRACK before any FILE";
        return false;
    }
    // Track numbers run from 1 to 99.
    if (!digits(number, 2) || number_of(number) == 0) {
        reason = "bad track number " + std::string(number);
        return false;
    }
    const std::optional<TrackMode> mode = mode_of(mode_word);
    if (!mode) {
        reason = "unknown track mode " + std::string(mode_word);
        return false;
    }
    // Both index times start out empty and are filled by the INDEX lines that follow. last_index
    // is left alone, as times run on through the tracks of one file.
    p.sheet.files.back().tracks.push_back({number_of(number), *mode, {}, {}});
    return true;
}

bool take_index(SheetParse& p, std::string_view number, std::string_view time,
                std::string& reason) {
    if (p.sheet.files.empty() || p.sheet.files.back().tracks.empty()) {
        reason = "INDEX before any TRACK";
        return false;
    }
    const std::optional<uint64_t> frames = time_of(time);
    const std::string index = "INDEX " + std::string(number) + " " + std::string(time);
    // The number is checked here, before number_of reads it below.
    if (!digits(number, 2) || !frames) {
        reason = "bad " + index;
        return false;
    }
    // Equal times pass, so a pregap of no length is accepted.
    if (*frames < p.last_index) {
        reason = index + " lies before the index above it";
        return false;
    }
    p.last_index = *frames;
    CueTrack& track = p.sheet.files.back().tracks.back();
    // Index 00 is where the pregap begins and 01 where the track itself does. Higher ones are
    // checked and count for the order, but are not stored.
    if (number_of(number) == 0) {
        track.pregap = frames;
    } else if (number_of(number) == 1) {
        track.start = frames;
    }
    return true;
}

// One line whose keyword is keyword (ending at rest); false, with the
// reason, when it breaks the sheet.
bool take_line(SheetParse& p, std::string_view keyword, std::string_view line, std::size_t rest,
               std::string& reason) {
    if (same_ignoring_case(keyword, "FILE")) {
        // file_name gets the line itself and not its words, because an unquoted name can span
        // several of them.
        std::string name = file_name(line, rest);
        if (name.empty()) {
            reason = "FILE gives no file name";
            return false;
        }
        p.sheet.files.push_back({std::move(name), {}});
        // Times count from the beginning of each file, so the order starts anew.
        p.last_index = 0;
        return true;
    }
    const std::optional<Word> first = next_word(line, rest);
    const std::optional<Word> second = first ? next_word(line, first->end) : std::nullopt;
    // A missing word becomes an empty one, which take_track and take_index reject with their own
    // reasons.
    const std::string_view a = first ? first->text : std::string_view();
    const std::string_view b = second ? second->text : std::string_view();
    if (same_ignoring_case(keyword, "TRACK")) {
        return take_track(p, a, b, reason);
    }
    if (same_ignoring_case(keyword, "INDEX")) {
        return take_index(p, a, b, reason);
    }
    return true; // PREGAP, POSTGAP and the rest carry nothing in the file
}

} // namespace

// On failure the sheet holds what was read before the bad line.
bool parse_cue_sheet(std::string_view text, CueSheet& sheet, std::string& reason) {
    sheet = {};
    // Left in place, the mark would be part of the first word. A FILE there would go unrecognised,
    // and the TRACK after it would fail.
    if (text.substr(0, byte_order_mark.size()) == byte_order_mark) {
        text.remove_prefix(byte_order_mark.size());
    }
    SheetParse parse{sheet};
    unsigned number = 0;
    while (!text.empty()) {
        ++number;
        // The last line may lack its line feed; the mins then end it with the text and leave
        // nothing over.
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        // The carriage return is not among the blanks and would stick to the last word, making a
        // time such as 00:02:00 invalid.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const std::optional<Word> keyword = next_word(line, 0);
        // Blank lines and lines that begin with a quoted text are passed over, though they count
        // in the line number.
        if (keyword && !keyword->quoted &&
            !take_line(parse, keyword->text, line, keyword->end, reason)) {
            reason = "line " + std::to_string(number) + " of the cue sheet: " + reason;
            return false;
        }
    }
    return true;
}

bool cue_keyword(std::string_view word) {
    for (const std::string_view k : keywords) {
        if (same_ignoring_case(word, k)) {
            return true;
        }
    }
    return false;
}

// The name is enough by itself; otherwise the first word of head decides, so a sheet that opens
// with REM is recognised under another name.
bool looks_like_cue_sheet(std::string_view name, std::string_view head) {
    // The length is tested first because the subtraction would wrap for a shorter name.
    if (name.size() >= 4 && same_ignoring_case(name.substr(name.size() - 4), ".cue")) {
        return true;
    }
    if (head.substr(0, byte_order_mark.size()) == byte_order_mark) {
        head.remove_prefix(byte_order_mark.size());
    }
    // Line ends count as blanks here, since head is not split into lines: empty lines before the
    // first word are skipped.
    const std::size_t at = head.find_first_not_of(" \t\r\n");
    if (at == std::string_view::npos) {
        return false;
    }
    const std::size_t end = std::min(head.find_first_of(" \t\r\n", at), head.size());
    return cue_keyword(head.substr(at, end - at));
}

} // namespace dos::host
