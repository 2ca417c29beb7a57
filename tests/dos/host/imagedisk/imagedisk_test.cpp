/*
 * Builds ImageDisk images byte by byte in strings and checks what the parser makes of them. Both
 * tests put a track after the same header text and go through one helper, which hands back the
 * sectors and the refusal text. One test covers record types 0 to 8 in a single track; the other
 * damages a small good track in several ways and then parses it undamaged.
 */
#include "dos/host/imagedisk/imagedisk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dos::host::parse_imagedisk;
using dos::host::RecordedSector;

// A null reason becomes an empty string, so a refusal can be compared as text whether or not one
// was given.
bool parsed(const std::string& bytes, std::vector<RecordedSector>& sectors, std::string& refusal) {
    const char* why = nullptr;
    const bool ok =
        parse_imagedisk(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), sectors, why);
    refusal = why == nullptr ? "" : why;
    return ok;
}

// The 1Ah byte ends the text; track bytes follow it directly.
const std::string header = "IMD 1.18: 04/01/2027 12:00:00\r\na comment\x1A";

TEST(ImageDisk, EachRecordTypeGivesItsSectorAndTheMapsAreSkipped) {
    // Track: mode 5, cylinder 3, head 1 with both maps, 9 sectors of 128
    // bytes (size code 0), numbered 9 down to 1; one record of each type.
    std::string track =
        std::string("\x05\x03\xC1\x09\x00", 5) + "\x09\x08\x07\x06\x05\x04\x03\x02\x01";
    track += std::string(9, '\x03') + std::string(9, '\x01'); // cylinder map, head map
    track += std::string(1, '\0');                            // 9: no data
    const char fills[] = {'1', '2', '3', '4', '5', '6', '7', '8'};
    // Odd types carry all 128 bytes, even types one byte that stands for the whole sector: type 2
    // is a single '2', expected back as 128 of them.
    for (int type = 1; type <= 8; ++type) {
        track += static_cast<char>(type);
        track +=
            type % 2 == 1 ? std::string(128, fills[type - 1]) : std::string(1, fills[type - 1]);
    }
    std::vector<RecordedSector> sectors;
    std::string refusal;
    ASSERT_TRUE(parsed(header + track, sectors, refusal)) << refusal;
    ASSERT_EQ(sectors.size(), 9U);
    EXPECT_TRUE(sectors[0].bytes.empty());
    EXPECT_EQ(sectors[0].number, 9);
    for (std::size_t i = 1; i < 9; ++i) {
        EXPECT_EQ(sectors[i].cylinder, 3);
        EXPECT_EQ(sectors[i].head, 1);
        // Records follow the numbering map, so index 1 (type 1) is sector 8 and index 8 (type 8)
        // is sector 1.
        EXPECT_EQ(sectors[i].number, 9 - i);
        EXPECT_EQ(sectors[i].size, 128U);
        EXPECT_EQ(sectors[i].bytes, std::vector<uint8_t>(128, static_cast<uint8_t>(fills[i - 1])))
            << i;
    }
}

TEST(ImageDisk, EachDamagedTrackGivesItsRefusal) {
    // Mode, cylinder, head, sector count, size code, sector number, record type, then the fill
    // byte. The "a" is a separate literal because \x02a would be read as one hex escape.
    const std::string good = std::string("\x00\x00\x00\x01\x02\x01\x02", 7) + "a";
    const struct {
        std::string bytes;
        const char* refusal;
    } cases[] = {
        {"IMD 1.18: no end", "the ImageDisk header text has no end (1Ah)"},
        {header + std::string("\x00\x00\x00\x01\x07\x01\x02", 7) + "a",
         "an ImageDisk track of sectors whose size code is over 6 (8 KiB)"},
        {header + std::string("\x00\x00\x00\x01\xFF\x01\x02", 7) + "a", // a size table
         "an ImageDisk track of sectors whose size code is over 6 (8 KiB)"},
        {header + std::string("\x06\x00\x00\x01\x02\x01\x02", 7) + "a",
         "an ImageDisk track of a mode or head that is none"},
        {header + std::string("\x00\x00\x02\x01\x02\x01\x02", 7) + "a",
         "an ImageDisk track of a mode or head that is none"},
        {header + std::string("\x00\x00\x00\x01\x02\x01\x09", 7),
         "an ImageDisk sector of a record type that is none"},
        {header + std::string("\x00\x00\x00\x01\x02\x01\x01", 7) + "short",
         "the ImageDisk image is cut short in a track"},
        {header + good + std::string("\x00\x00", 2), "the ImageDisk image is cut short in a track"},
    };
    for (const auto& c : cases) {
        std::vector<RecordedSector> sectors;
        std::string refusal;
        EXPECT_FALSE(parsed(c.bytes, sectors, refusal)) << c.refusal;
        EXPECT_EQ(refusal, c.refusal);
    }
    // The undamaged track must pass, or the refusals above would prove little. Size code 2 gives
    // 128 << 2 = 512 bytes, all from the one fill byte.
    std::vector<RecordedSector> sectors;
    std::string refusal;
    EXPECT_TRUE(parsed(header + good, sectors, refusal));
    ASSERT_EQ(sectors.size(), 1U);
    EXPECT_EQ(sectors[0].bytes, std::vector<uint8_t>(512, 'a'));
}

} // namespace
