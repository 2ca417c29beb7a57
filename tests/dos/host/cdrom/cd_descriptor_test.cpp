// The volume descriptors of a CD: the primary one found after others,
// High Sierra's, and the faults of images that hold none.
#include "dos/host/cdrom/cd_descriptor.h"
#include "tests/dos/host/cdrom/crafted_disc.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace dos::host;
using namespace cd_test;

TEST(CdDescriptor, ThePrimaryDescriptorGivesTheRoot) {
    for (const bool high_sierra : {false, true}) {
        MemoryImage image = disc(24, 4096, high_sierra);
        const CdVolumeLookup found = find_cd_volume(image);
        EXPECT_EQ(found.fault, CdFault::none);
        EXPECT_EQ(found.volume.format, high_sierra ? CdFormat::high_sierra : CdFormat::iso9660);
        EXPECT_EQ(found.volume.root.sector, root_sector);
        EXPECT_EQ(found.volume.root.bytes, 4096U);
    }
}

TEST(CdDescriptor, OtherDescriptorsBeforeThePrimaryArePassed) {
    MemoryImage image = disc(24, 2048);
    // A boot record and a supplementary descriptor, then the primary.
    std::vector<uint8_t> primary(image.bytes.begin() + 16 * 2048, image.bytes.begin() + 17 * 2048);
    uint8_t* s16 = image.bytes.data() + 16 * 2048;
    s16[0] = 0;
    std::memcpy(image.bytes.data() + 17 * 2048, s16, 2048);
    image.bytes[17 * 2048] = 2;
    std::copy(primary.begin(), primary.end(), image.bytes.begin() + 18 * 2048);
    image.bytes[18 * 2048 + 6] = 2; // a version no primary descriptor has: passed too
    std::copy(primary.begin(), primary.end(), image.bytes.begin() + 19 * 2048);
    const CdVolumeLookup found = find_cd_volume(image);
    EXPECT_EQ(found.fault, CdFault::none);
    EXPECT_EQ(found.volume.root.sector, root_sector);
}

TEST(CdDescriptor, EachUnusableSetHasItsFault) {
    MemoryImage ends = disc(24, 2048);
    ends.bytes[16 * 2048] = 2; // supplementary, and the image ends after it
    ends.bytes.resize(17 * 2048 + 100);
    MemoryImage terminated = disc(24, 2048);
    terminated.bytes[16 * 2048] = 2;
    MemoryImage unmarked = disc(24, 2048);
    unmarked.bytes[16 * 2048] = 2;
    unmarked.bytes[17 * 2048 + 1] = 'X'; // the set ends at a sector that is no descriptor
    MemoryImage root_past = disc(24, 2048);
    put_both32(root_past.bytes.data() + 16 * 2048 + 156 + 2, 24);
    MemoryImage short_image(std::vector<uint8_t>(16 * 2048));
    const struct {
        const char* what;
        MemoryImage& image;
        CdFault fault;
    } cases[] = {
        {"ends after a supplementary descriptor", ends, CdFault::ends_before_descriptors},
        {"ends before sector 16", short_image, CdFault::ends_before_descriptors},
        {"a terminator and no primary", terminated, CdFault::no_primary},
        {"a sector that is no descriptor", unmarked, CdFault::no_primary},
        {"a root past the end", root_past, CdFault::root_past_end},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(find_cd_volume(c.image).fault, c.fault) << c.what;
    }
    EXPECT_STREQ(cd_fault_text(CdFault::root_past_end),
                 "the CD's root directory lies past the end of the image");
}

} // namespace
