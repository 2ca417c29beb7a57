// The CD track entries of a CHD's metadata (CHT2 and the older CHTR), and
// where they put the first data track in the frames: tracks before it
// padded to 4 frames, a kept pregap skipped, audio and unknown types
// passed; entries that cannot be read and chains that do not end refused.
#include "dos/host/chd/chd_metadata.h"
#include "tests/dos/host/vdisk/memory_file.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using dos::host::chd::first_data_track;
using dos::host::chd::Metadata;
using dos::host::chd::read_metadata;
using vdisk_test::MemoryFile;

// A frame is a raw sector of 2352 bytes and 96 bytes of subcode. Track starts and ends are
// compared as byte offsets, so the tables below write them as a count of frames times this.
constexpr uint64_t frame = 2448;

// A file of the entries (tag, text) chained from byte 16 on.
MemoryFile entries(const std::vector<std::pair<std::string, std::string>>& list) {
    // The chain begins at 16, the offset that the tests hand to read_metadata.
    MemoryFile file(16);
    uint64_t at = 16;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string text = list[i].second + std::string(1, '\0');
        // The offset of the entry after this one, or 0 to end the chain. An entry takes 16 bytes
        // and its text with the closing NUL: a text of "x" at 16 takes 18 bytes, so the next entry
        // lies at 34.
        const uint64_t next = i + 1 < list.size() ? at + 16 + text.size() : 0;
        file.put(at, list[i].first);
        // The flags byte 01h and the length share one 32-bit field, the length in the low 24 bits,
        // with the NUL counted.
        file.put_be(at + 4, 0x01000000 | text.size(), 4);
        file.put_be(at + 8, next, 8);
        file.put(at + 16, text);
        at += 16 + text.size();
    }
    return file;
}

std::string cht2(int n, const char* type, int frames, int pregap, const char* pregap_type) {
    return "TRACK:" + std::to_string(n) + " TYPE:" + type +
           " SUBTYPE:NONE FRAMES:" + std::to_string(frames) + " PREGAP:" + std::to_string(pregap) +
           " PGTYPE:" + pregap_type + " PGSUB:NONE POSTGAP:0";
}

// FRAMES counts a kept pregap. In the third case 150 audio frames are padded to 152, the data
// starts 150 later at 302, and the track ends at 152 + 632 = 784. In the second case the pregap
// type has no V, so those 150 frames are not in the file and the track starts at 304 itself. The
// end is not padded: 77 frames end at 77. data_at skips what comes before the user data: 16 bytes
// of sync and header, 24 with the subheader, 8 for the subheader alone.
TEST(ChdMetadata, TheFirstDataTrackLiesPastThePaddedTracksBeforeIt) {
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> list;
        uint32_t number;
        uint64_t start, end;
        uint32_t data_at;
    } cases[] = {
        {"an ISO", {{"CHT2", cht2(1, "MODE1", 1000, 0, "MODE1")}}, 1, 0, 1000 * frame, 0},
        {"audio of 301 frames (304 kept), then raw mode 1",
         {{"CHT2", cht2(1, "AUDIO", 301, 0, "MODE1")},
          {"CHT2", cht2(2, "MODE1_RAW", 500, 150, "MODE1")}},
         2,
         304 * frame,
         804 * frame,
         16},
        {"audio of 150 frames (152 kept), a kept pregap before mode 2 of 2336 bytes",
         {{"CHT2", cht2(1, "AUDIO", 150, 0, "MODE1")},
          {"CHT2", cht2(2, "MODE2", 632, 150, "VMODE2")}},
         2,
         302 * frame,
         784 * frame,
         8},
        {"the older CHTR, raw mode 2",
         {{"CHTR", "TRACK:1 TYPE:MODE2_RAW SUBTYPE:RW FRAMES:77"}},
         1,
         0,
         77 * frame,
         24},
        {"mode 2 form 1 after other metadata",
         {{"GDDD", "CYLS:1,HEADS:1,SECS:1,BPS:512"},
          {"CHT2", cht2(1, "MODE2_FORM1", 10, 0, "MODE1")}},
         1,
         0,
         10 * frame,
         0},
    };
    for (const auto& c : cases) {
        MemoryFile file = entries(c.list);
        Metadata metadata;
        std::string why;
        ASSERT_TRUE(read_metadata(file, 16, metadata, why)) << c.what << ": " << why;
        EXPECT_TRUE(metadata.cd) << c.what;
        const auto track = first_data_track(metadata.tracks);
        // Has to be an ASSERT, since the lines below dereference track.
        ASSERT_TRUE(track) << c.what;
        EXPECT_EQ(track->number, c.number) << c.what;
        EXPECT_EQ(track->start, c.start) << c.what;
        EXPECT_EQ(track->end, c.end) << c.what;
        EXPECT_EQ(track->data_at, c.data_at) << c.what;
    }
}

TEST(ChdMetadata, DiscsWithoutADataTrackAndBrokenEntries) {
    // Shared by the reads below, so nothing may linger from the read before: the check that cd is
    // false comes after a read of CHT2 entries.
    Metadata metadata;
    std::string why;
    // Reading these entries succeeds; that neither audio nor form 2 counts as data shows only in
    // first_data_track.
    MemoryFile audio = entries({{"CHT2", cht2(1, "AUDIO", 100, 0, "MODE1")},
                                {"CHT2", cht2(2, "MODE2_FORM2", 100, 0, "MODE1")}});
    ASSERT_TRUE(read_metadata(audio, 16, metadata, why)) << why;
    EXPECT_FALSE(first_data_track(metadata.tracks));
    MemoryFile disk = entries({{"GDDD", "CYLS:10,HEADS:16,SECS:63,BPS:512"}});
    ASSERT_TRUE(read_metadata(disk, 16, metadata, why)) << why;
    EXPECT_FALSE(metadata.cd);

    const struct {
        const char* what;
        MemoryFile file;
        const char* reason;
    } refused[] = {
        {"no FRAMES", entries({{"CHT2", "TRACK:1 TYPE:MODE1 SUBTYPE:NONE"}}),
         "a CHD track entry that cannot be read"},
        {"a FRAMES that is no number", entries({{"CHTR", "TRACK:1 TYPE:MODE1 FRAMES:1x"}}),
         "a CHD track entry that cannot be read"},
        {"the oldest form", entries({{"CHCD", "binary"}}),
         "a CD CHD in the oldest track form (CHCD), which is not read"},
        {"an entry past the end", MemoryFile(16), "CHD metadata lies outside the file"},
    };
    // The last case has no entry at all: its file holds 16 bytes, so an entry at 16 would start
    // right at the end.
    for (const auto& r : refused) {
        MemoryFile file = r.file;
        EXPECT_FALSE(read_metadata(file, 16, metadata, why)) << r.what;
        EXPECT_EQ(why, r.reason) << r.what;
    }
    // An entry whose next is itself: the chain never ends.
    MemoryFile loop = entries({{"GDDD", "x"}});
    // The next field lies 8 bytes into an entry, here at 16 + 8 = 24, and now points back to 16.
    loop.put_be(24, 16, 8);
    EXPECT_FALSE(read_metadata(loop, 16, metadata, why));
    EXPECT_EQ(why, "the CHD metadata chain does not end");
}

} // namespace
