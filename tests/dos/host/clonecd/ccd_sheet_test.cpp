/*
 * Checks how the text of a CloneCD sheet is recognised and turned into the place of its first data
 * track: a byte range in the image, the stride from sector to sector and the offset of the data in
 * each. Sheets that parse are compared by those four values, refused ones by the reason they give.
 * Recognition is tested apart from parsing, on a file name and the start of a text, and no image
 * is opened.
 */
#include "dos/host/clonecd/ccd_sheet.h"

#include "tests/e2e/drives/disc_images.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using dos::host::DataTrackPlace;
using dos::host::looks_like_clonecd;
using dos::host::parse_clonecd_sheet;

// Offsets are PLBA times 2352. In the last case track 1 has Control 0 and is passed over, so track
// 2 runs from 500 to the lead-out (point A2h) at 900, though the lead-out's entry comes first in
// the text.
TEST(CloneCdSheet, TheFirstDataTrackLiesWhereItsEntrySaysAndEndsAtTheNext) {
    const struct {
        std::string text;
        DataTrackPlace place;
    } cases[] = {
        {disc_images::ccd_text(1, 1000, 300), {0, 1000 * 2352ULL, 2352, 16}},
        {disc_images::ccd_text(2, 1000, 0), {0, 1000 * 2352ULL, 2352, 24}},
        // Track 1 audio, track 2 mode 1 data from 500, the lead-out at 900;
        // keys and sections in other cases, LF line ends.
        {"[clonecd]\n[ENTRY 0]\npoint=0xA2\nplba=900\n[entry 1]\nPOINT=1\nCONTROL=0\nPLBA=0\n"
         "[Entry 2]\nPoint=0x02\nControl=0x04\nPLBA=500\n[track 1]\nmode=0\n[Track 2]\nMODE=1\n",
         {500 * 2352ULL, 900 * 2352ULL, 2352, 16}},
    };
    for (const auto& c : cases) {
        DataTrackPlace place;
        std::string reason;
        ASSERT_TRUE(parse_clonecd_sheet(c.text, place, reason)) << reason;
        EXPECT_EQ(place.start, c.place.start);
        EXPECT_EQ(place.end, c.place.end);
        EXPECT_EQ(place.stride, c.place.stride);
        EXPECT_EQ(place.data_at, c.place.data_at);
    }
}

// Control 04h marks a data track, but its mode comes from the TRACK section: without one the mode
// is "none". A missing PLBA is refused and not taken as 0.
TEST(CloneCdSheet, ASheetWithoutAReadableDataTrackIsRefused) {
    const struct {
        std::string text;
        const char* reason;
    } cases[] = {
        {"[CloneCD]\n[Entry 0]\nPoint=0x01\nControl=0x00\nPLBA=0\n",
         "the CloneCD sheet names no data track"},
        {"[CloneCD]\n[Entry 0]\nPoint=0x01\nControl=0x04\nPLBA=0\n[TRACK 1]\nMODE=3\n",
         "track 1 of the CloneCD sheet is of mode 3, which is not read"},
        {"[CloneCD]\n[Entry 0]\nPoint=0x01\nControl=0x04\nPLBA=0\n",
         "track 1 of the CloneCD sheet is of mode none, which is not read"},
        {"[CloneCD]\n[Entry 0]\nPoint=0x01\nControl=0x04\n[TRACK 1]\nMODE=1\n",
         "track 1 of the CloneCD sheet has no PLBA"},
    };
    for (const auto& c : cases) {
        DataTrackPlace place;
        std::string reason;
        EXPECT_FALSE(parse_clonecd_sheet(c.text, place, reason));
        EXPECT_EQ(reason, c.reason);
    }
}

// The extension is enough in either case, whatever the text. Otherwise the text has to open with
// the CloneCD section, a byte order mark before it being skipped. A name of "ccd" without a dot
// does not count.
TEST(CloneCdSheet, ASheetIsKnownByItsNameOrItsFirstSection) {
    EXPECT_TRUE(looks_like_clonecd("/discs/GAME.CCD", ""));
    EXPECT_TRUE(looks_like_clonecd("game.ccd", "anything"));
    EXPECT_TRUE(looks_like_clonecd("game.txt", "\xEF\xBB\xBF[CloneCD]\r\nVersion=3\r\n"));
    EXPECT_FALSE(looks_like_clonecd("game.img", "[Disc]\r\n"));
    EXPECT_FALSE(looks_like_clonecd("ccd", ""));
}

} // namespace
