/*
 * Checks how sectors recorded in any order become one flat image. The tests build lists of sectors
 * told apart by their fill letters, pass them to lay_out_sectors, and compare either the whole
 * image read back or the refusal. The first track, cylinder 0 head 0, settles which sector numbers
 * count on the others. A refused list gives a null image and a reason in refusal.
 */
#include "dos/host/drives/sector_image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dos::host::ImageReader;
using dos::host::lay_out_sectors;
using dos::host::RecordedSector;

RecordedSector sector(uint8_t cylinder, uint8_t head, uint8_t number, char fill) {
    return {cylinder, head, number, 128, std::vector<uint8_t>(128, static_cast<uint8_t>(fill))};
}

// Reads everything in one call from offset 0, so an image of the wrong size shows up as a string
// of another length.
std::string whole(ImageReader& image) {
    std::string bytes(image.size(), '\0');
    EXPECT_TRUE(image.read(0, reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()));
    return bytes;
}

TEST(SectorImage, SectorsGoInTheOrderOfTheirNumbersAndTracksOfTheirPlaces) {
    // Interleaved numbers; head 1 before head 0; cylinder 1's sector 2 has
    // no data; a sector of another size and one of a number outside the
    // first track's are left out.
    std::vector<RecordedSector> sectors = {
        sector(0, 1, 2, 'd'), sector(0, 1, 1, 'c'),
        sector(0, 0, 1, 'a'), sector(0, 0, 2, 'b'),
        sector(1, 0, 1, 'e'), {1, 0, 2, 128, {}},
        sector(1, 1, 2, 'h'), sector(1, 1, 1, 'g'),
        sector(1, 1, 9, 'x'), {1, 0, 1, 256, std::vector<uint8_t>(256, 'y')},
    };
    const char* refusal = nullptr;
    const auto image = lay_out_sectors(sectors, refusal);
    ASSERT_NE(image, nullptr) << refusal;
    std::string expected;
    for (const char c : std::string("abcde")) {
        expected += std::string(128, c);
    }
    // The sector without data keeps its place as zeros, so g still starts at ((1 * 2 + 1) * 2 + 0)
    // * 128 = 768. The 256-byte y sector claims the place of e but does not displace it.
    expected += std::string(128, '\0') + std::string(128, 'g') + std::string(128, 'h');
    EXPECT_EQ(whole(*image), expected);
    uint8_t past = 0;
    EXPECT_FALSE(image->read(image->size(), &past, 1));
}

TEST(SectorImage, TracksNumberedFromZeroLayOutFromTheirLowestNumber) {
    const std::vector<RecordedSector> sectors = {sector(0, 0, 1, 'b'), sector(0, 0, 0, 'a')};
    const char* refusal = nullptr;
    const auto image = lay_out_sectors(sectors, refusal);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(whole(*image), std::string(128, 'a') + std::string(128, 'b'));
}

// In cylinder 0, head 0, a number 2 that is missing between 1 and 3, or present without data,
// refuses the image.
TEST(SectorImage, AHoleInTheFirstTrackOrNoSectorsIsRefused) {
    const std::vector<std::vector<RecordedSector>> cases = {
        {},
        {sector(0, 0, 1, 'a'), sector(0, 0, 3, 'c')},
        {sector(0, 0, 1, 'a'), {0, 0, 2, 128, {}}},
        {sector(0, 1, 1, 'a'), sector(1, 0, 1, 'b')}, // no cylinder 0, head 0
    };
    for (const auto& sectors : cases) {
        const char* refusal = nullptr;
        EXPECT_EQ(lay_out_sectors(sectors, refusal), nullptr) << sectors.size();
        ASSERT_NE(refusal, nullptr);
        EXPECT_EQ(std::string(refusal), sectors.empty()
                                            ? "the image holds no sectors"
                                            : "the image's sectors leave holes in its first track");
    }
}

} // namespace
