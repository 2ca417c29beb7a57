/*
 * Builds small Teledisk images in memory and checks the sectors, or the refusal text, that
 * parse_teledisk gives for them. An image is a header with its checksum followed by one shared
 * body, which goes in plain after "TD" and compressed after "td". The refusal cases alter or cut
 * these same pieces, so their offsets depend on the body's layout.
 */
#include "dos/host/teledisk/teledisk.h"

#include "tests/e2e/drives/lzhuf_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dos::host::parse_teledisk;
using dos::host::RecordedSector;

uint16_t crc(const std::string& bytes) {
    uint16_t c = 0;
    for (const char ch : bytes) {
        // The cast through uint8_t keeps a byte of 80h or more from being sign-extended into the
        // rest of the sum.
        c ^= static_cast<uint16_t>(static_cast<uint8_t>(ch) << 8);
        for (int k = 0; k < 8; ++k) {
            // The shift binds tighter than the xor: the top bit is tested, shifted out by the
            // 16-bit cast, and A097h is mixed in if it was set.
            c = static_cast<uint16_t>((c & 0x8000) != 0 ? c << 1 ^ 0xA097 : c << 1);
        }
    }
    return c;
}

// A header of the signature and version, with a comment block when
// stepping's bit 7 is set, and its check.
std::string header(const std::string& signature, char version, char stepping) {
    // The strings with zero bytes need an explicit length, or they would end at the first zero.
    // The header comes to 10 bytes, and its check follows at offsets 10 and 11, low byte first.
    std::string h = signature + std::string("\x00\x00", 2) + version + "\x02\x04" + stepping +
                    std::string("\x00\x02", 2);
    const uint16_t c = crc(h);
    return h + static_cast<char>(c & 0xFF) + static_cast<char>(c >> 8);
}

// Cylinder 0, head 1: sector 2 raw, sector 1 without data, sector 3 that
// DOS had not allocated; a comment before it; then the end of the image.
const std::string body = std::string("\x00\x00\x06\x00\x55\x01\x04\x0C\x00\x00", 10) + "abcdef" +
                         std::string("\x03\x00\x01\x00", 4) +
                         std::string("\x00\x01\x02\x00\x00\x00", 6) +
                         std::string("\x81\x00\x00", 3) + std::string(128, 'r') +
                         std::string("\x00\x01\x01\x00\x20\x00", 6) +
                         std::string("\x00\x01\x03\x00\x10\x00", 6) + "\xFF";

bool parsed(const std::string& bytes, std::vector<RecordedSector>& sectors, std::string& refusal) {
    const char* why = nullptr;
    const bool ok =
        parse_teledisk(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), sectors, why);
    // A null reason becomes an empty string, so the caller can compare and print the refusal
    // either way.
    refusal = why == nullptr ? "" : why;
    return ok;
}

TEST(Teledisk, PlainAndCompressedImagesGiveTheirSectorsPastTheComment) {
    const std::string images[] = {
        header("TD", 0x15, '\x80') + body,
        header("td", 0x15, '\x80') + lzhuf_writer::compress(body),
    };
    for (const std::string& image : images) {
        std::vector<RecordedSector> sectors;
        std::string refusal;
        ASSERT_TRUE(parsed(image, sectors, refusal)) << refusal;
        ASSERT_EQ(sectors.size(), 3U);
        const uint8_t numbers[] = {2, 1, 3};
        // A sector without data keeps its size of 128 but has no bytes, while the unallocated one
        // reads as 128 zeros.
        const std::vector<uint8_t> data[] = {
            std::vector<uint8_t>(128, 'r'), {}, std::vector<uint8_t>(128, 0)};
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(sectors[i].cylinder, 0);
            EXPECT_EQ(sectors[i].head, 1);
            EXPECT_EQ(sectors[i].number, numbers[i]);
            EXPECT_EQ(sectors[i].size, 128U);
            EXPECT_EQ(sectors[i].bytes, data[i]) << i;
        }
    }
}

TEST(Teledisk, OldCompressionBadChecksumsAndCutImagesAreRefused) {
    std::string bad_check = header("TD", 0x15, '\x80') + body;
    // Offset 11 is the high byte of the stored check, so the header's fields stay intact and only
    // the comparison fails.
    bad_check[11] = static_cast<char>(bad_check[11] ^ 0x40);
    // The cuts count through the body: the comment takes 10 + 6 = 16 bytes, the track header 4, a
    // sector header 6 and its data header 3. So 15 ends one byte inside the comment, 16 + 4 + 3
    // halfway through the first sector header, and the longest sum leaves 100 of 128 data bytes.
    // The last cut drops just the closing FFh.
    const struct {
        std::string bytes;
        const char* refusal;
    } cases[] = {
        {header("td", 0x10, '\x80') + lzhuf_writer::compress(body),
         "a compressed Teledisk image of version 1.x (LZW), which is not read"},
        {bad_check, "the Teledisk image's header is cut short or its checksum is wrong"},
        {header("TD", 0x15, '\x80').substr(0, 11),
         "the Teledisk image's header is cut short or its checksum is wrong"},
        {header("TD", 0x15, '\x80') + body.substr(0, 15),
         "the Teledisk image is cut short in its comment"},
        {header("TD", 0x15, '\x80') + body.substr(0, 16 + 4 + 3),
         "the Teledisk image is cut short in a sector's header"},
        {header("TD", 0x15, '\x80') + body.substr(0, 16 + 4 + 6 + 3 + 100),
         "the Teledisk image is cut short in a sector's data"},
        {header("TD", 0x15, '\x80') + body.substr(0, body.size() - 1),
         "the Teledisk image is cut short in a track"},
    };
    for (const auto& c : cases) {
        std::vector<RecordedSector> sectors;
        std::string refusal;
        EXPECT_FALSE(parsed(c.bytes, sectors, refusal)) << c.refusal;
        EXPECT_EQ(refusal, c.refusal);
    }
}

} // namespace
