/*
 * Checks that parse_mds finds the first data track of an Alcohol descriptor and the name of its
 * image file, and that it refuses damaged descriptors with a distinct reason for each kind of
 * damage. The descriptors are built in memory by mds_bytes; the refusals start from one good
 * descriptor and cut or patch a copy.
 */
#include "dos/host/alcohol/mds.h"

#include "tests/e2e/drives/disc_images.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using dos::host::DataTrackPlace;
using dos::host::parse_mds;

TEST(AlcoholDescriptor, TheFirstDataTrackAndItsFileComeFromItsBlocks) {
    const struct {
        uint32_t stride;
        uint32_t audio;
        std::string name;
        uint32_t data_at;
    } cases[] = {
        {2048, 0, "*.mdf", 0},
        {2352, 300, "Other Name.mdf", 16},
        {2448, 0, "*.mdf", 16},
    };
    for (const auto& c : cases) {
        const std::string mds = disc_images::mds_bytes(c.stride, 700, c.audio, c.name);
        DataTrackPlace place;
        std::string file;
        std::string reason;
        ASSERT_TRUE(parse_mds(mds, place, file, reason)) << reason;
        EXPECT_EQ(file, c.name);
        EXPECT_EQ(place.start, 0U);
        // The end is a byte offset, not a sector count: 700 sectors of 2352 bytes give 1646400.
        EXPECT_EQ(place.end, 700ULL * c.stride);
        EXPECT_EQ(place.stride, c.stride);
        EXPECT_EQ(place.data_at, c.data_at);
    }
}

TEST(AlcoholDescriptor, ADescriptorCutShortOrWithoutADataTrackIsRefused) {
    const std::string good = disc_images::mds_bytes(2352, 700, 0, "*.mdf");
    std::string audio = good;
    // The track blocks are 80 bytes each from 0x70 on. The fourth holds the only data track here,
    // so changing its first byte leaves none.
    audio[0x70 + 3 * 80] = '\xA9';
    std::string far_name = good;
    // The name's offset, at 0x34 in the same block, now points far past the end.
    far_name.replace(0x70 + 3 * 80 + 0x34, 4, fat_tools::le_bytes(100000, 4));
    const struct {
        std::string bytes;
        const char* reason;
    } cases[] = {
        {good.substr(0, 0x60), "the Alcohol descriptor is cut short before its session"},
        {good.substr(0, 0x70 + 2 * 80), "the Alcohol descriptor is cut short in its track blocks"},
        {audio, "the Alcohol descriptor names no data track"},
        {far_name, "the Alcohol descriptor's file name is outside it"},
        {good.substr(0, good.size() - 2), "the Alcohol descriptor's file name is outside it"},
    };
    for (const auto& c : cases) {
        DataTrackPlace place;
        std::string file;
        std::string reason;
        EXPECT_FALSE(parse_mds(c.bytes, place, file, reason)) << c.reason;
        EXPECT_EQ(reason, c.reason);
    }
}

} // namespace
