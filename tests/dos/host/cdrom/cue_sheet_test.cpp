// Cue sheets: files and tracks as the sheet gives them, in its forms
// (quotes or none, CR LF, a byte-order mark, keywords that carry nothing),
// the lines that break a sheet, and which files are cue sheets at all.
#include "dos/host/cdrom/cue_sheet.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace dos::host;

// Feeds whole sheets, written as string literals, to parse_cue_sheet, and names with opening bytes
// to looks_like_cue_sheet. The parser answers through its return value and two out-parameters: the
// sheet when it succeeds, and a reason that opens with the line's number when it refuses. Times in
// minutes, seconds and frames are expected back as plain frame counts at 75 frames a second.
// Indexes must not go backwards within one file, but the order starts afresh with the next.
TEST(CueSheet, FilesAndTracksAreReadInEveryForm) {
    // Lines end in CR LF up to the second FILE and in a bare LF from there on. The unquoted name
    // "track 3.bin" holds a blank, so the name has to run up to the type word BINARY, while
    // plain.iso has no type word at all. Numbers come with one digit as well as two.
    const std::string text = "\xEF\xBB\xBFREM COMMENT \"made by hand\"\r\n"
                             "CATALOG 1234567890123\r\n"
                             "PERFORMER \"Someone\"\r\n"
                             "FILE \"Game Data.bin\" BINARY\r\n"
                             "  TRACK 01 MODE1/2352\r\n"
                             "    FLAGS DCP\r\n"
                             "    INDEX 01 00:00:00\r\n"
                             "  track 02 audio\r\n"
                             "    PREGAP 00:02:00\r\n"
                             "    INDEX 00 10:20:30\r\n"
                             "    INDEX 01 10:22:30\r\n"
                             "    POSTGAP 00:02:00\r\n"
                             "    UNKNOWNWORD whatever\r\n"
                             "FILE track 3.bin BINARY\n"
                             "  TRACK 3 MODE2/2336\n"
                             "    ISRC ABCDE1234567\n"
                             "    INDEX 1 0:1:2\n"
                             "FILE plain.iso\n"
                             "  TRACK 04 MODE1/2048\n"
                             "  TRACK 05 MODE2/2352\n"
                             "\n";
    CueSheet sheet;
    std::string reason;
    // An assertion and not an expectation, since the lines below index into the files and tracks
    // that the parse must have filled.
    ASSERT_TRUE(parse_cue_sheet(text, sheet, reason)) << reason;
    ASSERT_EQ(sheet.files.size(), 3U);
    EXPECT_EQ(sheet.files[0].name, "Game Data.bin");
    EXPECT_EQ(sheet.files[1].name, "track 3.bin");
    EXPECT_EQ(sheet.files[2].name, "plain.iso");
    ASSERT_EQ(sheet.files[0].tracks.size(), 2U);
    const CueTrack& audio = sheet.files[0].tracks[1];
    EXPECT_EQ(audio.number, 2U);
    EXPECT_EQ(audio.mode, TrackMode::audio);
    // INDEX 00 gives the pregap's place in the file: 10:20:30 is 620 seconds, so 620 * 75 + 30 =
    // 46530 frames. The PREGAP line's 00:02:00 does not enter into it.
    EXPECT_EQ(audio.pregap, uint64_t{(10 * 60 + 20) * 75 + 30});
    EXPECT_EQ(audio.start, uint64_t{(10 * 60 + 22) * 75 + 30});
    EXPECT_EQ(sheet.files[0].tracks[0].mode, TrackMode::mode1_2352);
    EXPECT_EQ(sheet.files[0].tracks[0].start, uint64_t{0});
    EXPECT_EQ(sheet.files[1].tracks[0].mode, TrackMode::mode2_2336);
    // 0:1:2 is one second and two frames, 75 + 2 = 77.
    EXPECT_EQ(sheet.files[1].tracks[0].start, uint64_t{77});
    EXPECT_EQ(sheet.files[2].tracks[0].mode, TrackMode::mode1_2048);
    // A track without INDEX 01 still parses. Its start stays empty, which is not the same as the
    // start of 0 that track 01 has.
    EXPECT_FALSE(sheet.files[2].tracks[0].start.has_value());
    EXPECT_EQ(sheet.files[2].tracks[1].mode, TrackMode::mode2_2352);
}

TEST(CueSheet, ALineThatBreaksTheSheetIsNamed) {
    // The limits are tried just past their ends: track 100, second 60 and frame 75. In the order
    // case 00:10:00 is frame 750 and 00:09:74 is frame 749, one too early. Where a word is
    // missing, the reason ends in the blank that would have come before it.
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"TRACK 01 MODE1/2048\n", "line 1 of the cue sheet: TRACK before any FILE"},
        {"FILE a.bin BINARY\nINDEX 01 00:00:00\n",
         "line 2 of the cue sheet: INDEX before any TRACK"},
        {"FILE a.bin BINARY\nTRACK 01 MODE2/2048\n",
         "line 2 of the cue sheet: unknown track mode MODE2/2048"},
        {"FILE a.bin BINARY\nTRACK 01\n", "line 2 of the cue sheet: unknown track mode "},
        {"FILE a.bin BINARY\nTRACK 00 AUDIO\n", "line 2 of the cue sheet: bad track number 00"},
        {"FILE a.bin BINARY\nTRACK 100 AUDIO\n", "line 2 of the cue sheet: bad track number 100"},
        {"FILE a.bin BINARY\nTRACK 1 AUDIO\nINDEX 01 00:60:00\n",
         "line 3 of the cue sheet: bad INDEX 01 00:60:00"},
        {"FILE a.bin BINARY\nTRACK 1 AUDIO\nINDEX 01 00:00:75\n",
         "line 3 of the cue sheet: bad INDEX 01 00:00:75"},
        {"FILE a.bin BINARY\nTRACK 1 AUDIO\nINDEX 01 0000:00:00\n",
         "line 3 of the cue sheet: bad INDEX 01 0000:00:00"},
        {"FILE a.bin BINARY\nTRACK 1 AUDIO\nINDEX 01\n", "line 3 of the cue sheet: bad INDEX 01 "},
        {"FILE a.bin BINARY\nTRACK 1 AUDIO\nINDEX 01 00:10:00\nTRACK 2 MODE1/2352\nINDEX 01 "
         "00:09:74\n",
         "line 5 of the cue sheet: INDEX 01 00:09:74 lies before the index above it"},
        {"FILE \"\" BINARY\n", "line 1 of the cue sheet: FILE gives no file name"},
        {"FILE\n", "line 1 of the cue sheet: FILE gives no file name"},
    };
    for (const auto& c : cases) {
        // A fresh sheet and reason for each case, so that nothing left by the case before can pass
        // for this one's result.
        CueSheet sheet;
        std::string reason;
        EXPECT_FALSE(parse_cue_sheet(c.text, sheet, reason)) << c.text;
        EXPECT_EQ(reason, c.reason) << c.text;
    }
    // A new file's indexes start again from its own beginning.
    CueSheet sheet;
    std::string reason;
    // 05:00:00 is frame 22500 in file a, yet frame 0 in file b is accepted after it.
    EXPECT_TRUE(parse_cue_sheet("FILE a BINARY\nTRACK 1 AUDIO\nINDEX 01 05:00:00\n"
                                "FILE b BINARY\nTRACK 2 MODE1/2352\nINDEX 01 00:00:00\n",
                                sheet, reason))
        << reason;
}

TEST(CueSheet, ASheetIsKnownByItsNameOrItsFirstKeyword) {
    // A name ending in .cue is enough in upper or lower case, whatever the head holds. Otherwise
    // the first word of the head decides, after a byte-order mark, blanks and empty lines; it must
    // match whole, so FILEX and Files do not count as FILE.
    const struct {
        const char* name;
        const char* head;
        bool sheet;
    } cases[] = {
        {"game.cue", "", true},
        {"GAME.CUE", "\x00\x01", true},
        {"dir/game.Cue", "", true},
        {"game.bin", "FILE \"game.bin\" BINARY\n", true},
        {"game.txt", "\xEF\xBB\xBF  \r\nrem made by hand\n", true},
        {"sheet", "\tTrack 01 AUDIO", true},
        {"game.iso", "", false},
        {"game.cuex", "FILEX", false},
        {"cue", "Files of mine", false},
        {"notes", "   ", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(looks_like_cue_sheet(c.name, c.head), c.sheet) << c.name;
    }
}

} // namespace
