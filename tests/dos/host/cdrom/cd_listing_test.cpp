// A CD directory as a search sees it: which records are ordinary files,
// files of several extents, the details of each entry.
#include "dos/fcb.h"
#include "dos/host/cdrom/cd_listing.h"
#include "tests/dos/host/cdrom/crafted_disc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace dos::host;
using namespace cd_test;

// Turns crafted directory records into a snapshot and checks what a search would find there. The
// tests describe records by their fields; a helper encodes them, writes them into the root's
// sector and reads that directory back, and another takes the names out in order. Flags decide
// which records become entries, and a chain of extents becomes one entry. The date conversion is
// called directly, with no image.
constexpr uint64_t root_at = uint64_t{root_sector} * 2048;

// The directory is always one sector long, so the records given must fit in 2048 bytes. The
// image's zeros after them end the listing.
DirectorySnapshot listing(MemoryImage& image, const std::vector<RecordFields>& records) {
    std::vector<std::vector<uint8_t>> bytes;
    for (const RecordFields& r : records) {
        bytes.push_back(record(r));
    }
    put_records(image, root_at, bytes);
    DirectorySnapshot out;
    read_cd_directory(image, CdFormat::iso9660, {root_sector, 2048}, out);
    return out;
}

std::vector<std::string> names(const DirectorySnapshot& s) {
    std::vector<std::string> all;
    for (std::size_t i = 0; i < s.size(); ++i) {
        all.push_back(name_of(s, i));
    }
    return all;
}

// ZED comes before ALPHA in the result, which a sorted listing would not give. Directories, hidden
// files and associated files leave no gap between the two.
TEST(CdListing, OnlyOrdinaryFilesAreListedInStoredOrder) {
    MemoryImage image = disc(24, 2048);
    const DirectorySnapshot s = listing(image, {
                                                   {std::string(1, '\0'), cd_directory},
                                                   {std::string(1, '\1'), cd_directory},
                                                   {"ZED.TXT;1"},
                                                   {"DIR", cd_directory},
                                                   {"HIDDEN.TXT;1", cd_hidden},
                                                   {"ASSOC.TXT;1", cd_associated},
                                                   {"ALPHA.TXT;1"},
                                                   {"HIDDIR", cd_directory | cd_hidden},
                                               });
    EXPECT_EQ(names(s), (std::vector<std::string>{"ZED     TXT", "ALPHA   TXT"}));
    for (std::size_t i = 0; i < s.size(); ++i) {
        EXPECT_EQ(s[i].attribute, dos::attr_read_only);
    }
}

// The flag for more extents joins a record to the next one. RES.DAT's second record is not marked
// associated itself, so the skip has to carry over from the first, or a 2048-byte file would
// appear.
TEST(CdListing, AFileOfSeveralExtentsIsOneFileOfTheirSizes) {
    MemoryImage image = disc(24, 2048);
    const DirectorySnapshot s =
        listing(image, {
                           {"BIG.DAT;1", cd_more_extents, 30, 0xFFFFF800},
                           {"BIG.DAT;1", cd_more_extents, 40, 0xFFFFF800},
                           {"BIG.DAT;1", 0, 50, 100},
                           {"SMALL.DAT;1", 0, 60, 7},
                           // An associated file of two extents is skipped whole.
                           {"RES.DAT;1", cd_associated | cd_more_extents, 70, 2048},
                           {"RES.DAT;1", 0, 71, 2048},
                           {"TWO.DAT;1", cd_more_extents, 80, 2048},
                           {"TWO.DAT;1", 0, 81, 10},
                           // Cut off by the directory's end: still one file.
                           {"OPEN.DAT;1", cd_more_extents, 90, 2048},
                       });
    EXPECT_EQ(names(s), (std::vector<std::string>{"BIG     DAT", "SMALL   DAT", "TWO     DAT",
                                                  "OPEN    DAT"}));
    // BIG.DAT's extents add up to 8,589,930,596 bytes, more than 32 bits hold, so the size stops
    // at the greatest value instead of wrapping. TWO.DAT is 2048 + 10 = 2058.
    const uint32_t sizes[] = {0xFFFFFFFF, 7, 2058, 2048}; // at most what 32 bits hold
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(get_le32(s.details(i).size), sizes[i]) << i;
    }
}

// The year byte counts from 1900 and the DOS year from 1980 in seven bits: 99 gives 19, and 207
// gives 127, the last that fits. 58 seconds are stored as 29. A date with any part out of range
// gives zero for both date and time.
TEST(CdListing, TheRecordDateBecomesTheEntrysDosDateAndTime) {
    const struct {
        uint8_t date[6];
        uint16_t dos_date;
        uint16_t dos_time;
    } cases[] = {
        {{99, 12, 31, 23, 59, 58}, (19 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | 29},
        {{80, 1, 1, 0, 0, 0}, (1 << 5) | 1, 0},
        {{79, 12, 31, 0, 0, 0}, 0, 0}, // before 1980
        {{126, 13, 1, 0, 0, 0}, 0, 0}, // no such month
        {{126, 2, 0, 0, 0, 0}, 0, 0},  // no such day
        {{126, 2, 1, 24, 0, 0}, 0, 0}, // no such hour
        {{207, 12, 31, 0, 0, 0}, (127 << 9) | (12 << 5) | 31, 0},
        {{208, 1, 1, 0, 0, 0}, 0, 0}, // past what DOS dates hold
    };
    for (const auto& c : cases) {
        uint8_t date[2];
        uint8_t time[2];
        dos_date_time(c.date, date, time);
        // The year is shown as an int because a uint8_t would print as a character.
        EXPECT_EQ(get_le16(date), c.dos_date) << int{c.date[0]};
        EXPECT_EQ(get_le16(time), c.dos_time) << int{c.date[0]};
    }
}

} // namespace
