// The drive's track of a cue sheet: the first data track, its place in its
// file when tracks of other sector sizes come before it, and the faults.
#include "dos/host/cdrom/cue_track.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace dos::host;

CueDataTrack data_track(const std::string& text, std::string& reason) {
    CueSheet sheet;
    EXPECT_TRUE(parse_cue_sheet(text, sheet, reason)) << reason;
    CueDataTrack track;
    if (!first_data_track(sheet, track, reason)) {
        track.number = 0;
    }
    return track;
}

TEST(CueTrack, TheFirstDataTrackLiesWhereTheFramesBeforeItEnd) {
    const struct {
        const char* text;
        const char* file;
        unsigned number;
        TrackLayout layout;
    } cases[] = {
        {"FILE a.bin BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\n",
         "a.bin",
         1,
         {0, UINT64_MAX, 2352, 16}},
        {"FILE a.iso BINARY\nTRACK 01 MODE1/2048\nINDEX 01 00:00:00\n",
         "a.iso",
         1,
         {0, UINT64_MAX, 2048, 0}},
        // Audio first in its own file; the data track's pregap is not in
        // the file.
        {"FILE a.wav WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n"
         "FILE b.bin BINARY\nTRACK 02 MODE2/2352\nPREGAP 00:02:00\nINDEX 01 00:00:00\n",
         "b.bin",
         2,
         {0, UINT64_MAX, 2352, 24}},
        // 150 audio frames of 2352 bytes, a pregap of 150 frames and the
        // data of 2336 bytes a sector, in one file.
        {"FILE d.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n"
         "TRACK 02 MODE2/2336\nINDEX 00 00:02:00\nINDEX 01 00:04:00\n",
         "d.bin",
         2,
         {150 * 2352 + 150 * 2336, UINT64_MAX, 2336, 8}},
        // Data first, audio after it in the same file: the data ends there.
        {"FILE e.bin BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\n"
         "TRACK 02 AUDIO\nINDEX 00 01:00:00\nINDEX 01 01:02:00\n",
         "e.bin",
         1,
         {0, 4500 * 2352, 2352, 16}},
    };
    for (const auto& c : cases) {
        std::string reason;
        const CueDataTrack t = data_track(c.text, reason);
        EXPECT_EQ(reason, "") << c.text;
        EXPECT_EQ(t.file, c.file) << c.text;
        EXPECT_EQ(t.number, c.number) << c.text;
        EXPECT_EQ(t.layout.start, c.layout.start) << c.text;
        EXPECT_EQ(t.layout.end, c.layout.end) << c.text;
        EXPECT_EQ(t.layout.stride, c.layout.stride) << c.text;
        EXPECT_EQ(t.layout.data_at, c.layout.data_at) << c.text;
    }
}

TEST(CueTrack, ASheetWithoutAUsableDataTrackSaysWhy) {
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"", "the cue sheet has no data track"},
        {"REM nothing\n", "the cue sheet has no data track"},
        {"FILE a.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n",
         "the cue sheet has no data track"},
        {"FILE a.bin BINARY\nTRACK 07 MODE1/2352\nINDEX 00 00:00:00\n",
         "track 07 of the cue sheet has no INDEX 01"},
    };
    for (const auto& c : cases) {
        std::string reason;
        EXPECT_EQ(data_track(c.text, reason).number, 0U) << c.text;
        EXPECT_EQ(reason, c.reason) << c.text;
    }
}

} // namespace
