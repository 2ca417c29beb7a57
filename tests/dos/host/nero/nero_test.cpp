/*
 * Builds Nero disc images in memory and checks where the first data track is found, or with which
 * words an image is refused. Each image is served through an in-memory reader, must first be
 * recognised as Nero, and then goes to the track search. A refused image therefore has a footer
 * that is recognised, and the fault lies in what the footer points at or in the chunks.
 */
#include "dos/host/nero/nero.h"

#include "tests/e2e/drives/disc_images.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using dos::host::DataTrackPlace;
using dos::host::ImageReader;
using namespace disc_images;

class Bytes : public ImageReader {
  public:
    explicit Bytes(std::string b) : b_(std::move(b)) {}
    uint64_t size() const override { return b_.size(); }
    bool read(uint64_t offset, uint8_t* out, std::size_t length) override {
        // The offset is checked first so that the subtraction cannot wrap, as offset + length
        // could for a huge offset.
        if (offset > b_.size() || length > b_.size() - offset) {
            return false;
        }
        std::copy_n(b_.begin() + static_cast<std::ptrdiff_t>(offset), length, out);
        return true;
    }

  private:
    std::string b_;
};

TEST(Nero, EachChunkKindGivesTheFirstDataTrack) {
    // The data is 47040 bytes whatever the stride, so the daoi track ends at 307200 + 47040 =
    // 354240, which is no multiple of 2048. The audio count of 10 must not move the place.
    const std::string data(20 * 2352, 'd');
    const struct {
        NeroChunk chunk;
        uint32_t stride;
        uint32_t audio;
        DataTrackPlace place;
    } cases[] = {
        {NeroChunk::daox, 2352, 10, {150 * 2352, 170 * 2352, 2352, 16}},
        {NeroChunk::daoi, 2048, 0, {150 * 2048, 150 * 2048 + 20 * 2352, 2048, 0}},
        {NeroChunk::etn2, 2048, 10, {0, 20 * 2352, 2048, 0}},
        {NeroChunk::etnf, 2352, 0, {0, 20 * 2352, 2352, 16}},
    };
    for (const auto& c : cases) {
        Bytes file(nrg_bytes(data, c.stride, c.audio, c.chunk));
        ASSERT_TRUE(dos::host::recognises_nero(file));
        DataTrackPlace place;
        const char* refusal = nullptr;
        ASSERT_TRUE(dos::host::find_nero_data_track(file, place, refusal)) << refusal;
        EXPECT_EQ(place.start, c.place.start) << static_cast<int>(c.chunk);
        EXPECT_EQ(place.end, c.place.end) << static_cast<int>(c.chunk);
        EXPECT_EQ(place.stride, c.place.stride) << static_cast<int>(c.chunk);
        EXPECT_EQ(place.data_at, c.place.data_at) << static_cast<int>(c.chunk);
    }
}

TEST(Nero, FootersAndChunksThatCannotBeUsedAreRefused) {
    const std::string data(4 * 2048, 'd');
    // The length 20 covers the five 4-byte fields after it.
    const std::string audio_first = "ETNF" + be_bytes(20, 4) + be_bytes(0, 4) + be_bytes(2352, 4) +
                                    be_bytes(7, 4) + be_bytes(0, 4) + be_bytes(0, 4);
    // A DAOI track whose end lies before its index 1.
    std::string backwards = nrg_bytes(data, 2048, 0, NeroChunk::daoi);
    // Overwrites four bytes with four, so later offsets and the footer still hold. The end becomes
    // 100, below the start at 150 * 2048 = 307200. The position depends on the layout nrg_bytes
    // writes.
    backwards.replace(150 * 2048 + data.size() + 8 + 22 + 26, 4, be_bytes(100, 4));
    const struct {
        std::string bytes;
        const char* refusal;
    } cases[] = {
        {backwards, "the Nero image's first data track ends before it starts"},
        {data + "NERO" + be_bytes(data.size() + 1, 4),
         "the Nero image's footer points outside the file or at too much"},
        {data + "NER5" + be_bytes(uint64_t{1} << 40, 8),
         "the Nero image's footer points outside the file or at too much"},
        {data + "DAOX" + be_bytes(500, 4) + "NERO" + be_bytes(data.size(), 4),
         "the Nero image's chunks are cut short"},
        {data + "END!" + be_bytes(0, 4) + "NERO" + be_bytes(data.size(), 4),
         "the Nero image's chunks name no track"},
        {data + audio_first + "NERO" + be_bytes(data.size(), 4),
         "the Nero image holds no data track"},
    };
    for (const auto& c : cases) {
        Bytes file(c.bytes);
        ASSERT_TRUE(dos::host::recognises_nero(file));
        DataTrackPlace place;
        const char* refusal = nullptr;
        EXPECT_FALSE(dos::host::find_nero_data_track(file, place, refusal));
        // Compares the text, not the pointers, and a refusal left null fails the test without a
        // crash.
        EXPECT_STREQ(refusal, c.refusal);
    }
}

} // namespace
