// The records of a CD directory: padding, the damage that ends a
// directory, High Sierra's flags, a directory of many sectors read in
// pieces, a size past the end of the image.
#include "dos/host/cdrom/cd_records.h"
#include "tests/dos/host/cdrom/crafted_disc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace dos::host;
using namespace cd_test;

std::vector<std::string> identifiers(MemoryImage& image, const CdDirectory& directory,
                                     CdFormat format = CdFormat::iso9660) {
    std::vector<std::string> seen;
    walk_cd_directory(image, format, directory, [&](const CdRecord& r) {
        seen.emplace_back(r.identifier);
        return true;
    });
    return seen;
}

constexpr uint64_t root_at = uint64_t{root_sector} * 2048;

TEST(CdRecords, AZeroLengthBytePadsTheRestOfItsSector) {
    MemoryImage image = disc(24, 2 * 2048);
    put_records(image, root_at, {record({std::string(1, '\0')}), record({"A;1"})});
    put_records(image, root_at + 2048, {record({"B;1"})});
    image.bytes[root_at + 2000] = 40; // beyond the padding: never read
    EXPECT_EQ(identifiers(image, {root_sector, 2 * 2048}),
              (std::vector<std::string>{std::string(1, '\0'), "A;1", "B;1"}));
}

TEST(CdRecords, DamageEndsTheDirectoryAtTheDamagedRecord) {
    const struct {
        const char* what;
        std::size_t offset; // in the record
        uint8_t value;
    } damage[] = {
        {"shorter than 34 bytes", 0, 33},
        {"shorter than its identifier", 32, 20},
        {"without an identifier", 32, 0},
        {"running past its sector's end", 0, 255},
    };
    for (const auto& d : damage) {
        MemoryImage image = disc(24, 2 * 2048);
        // 46-byte records up to the sector's end; the last is damaged.
        std::vector<std::vector<uint8_t>> records = {record({std::string(1, '\0')})};
        std::size_t end = root_at + 34;
        while (end % 2048 + 46 <= 2048) {
            records.push_back(record({"FILE" + std::to_string(100000000 + end)}));
            end += 46;
        }
        put_records(image, root_at, records);
        put_records(image, root_at + 2048, {record({"NEXT;1"})});
        image.bytes[end - 46 + d.offset] = d.value;
        EXPECT_EQ(identifiers(image, {root_sector, 2 * 2048}).size(), records.size() - 1) << d.what;
    }
}

TEST(CdRecords, ADotRecordPastTheFirstBeginsAnotherDirectory) {
    MemoryImage image = disc(24, 2 * 2048);
    put_records(image, root_at, {record({std::string(1, '\0')}), record({"A;1"})});
    put_records(image, root_at + 2048, {record({std::string(1, '\0')}), record({"OTHER;1"})});
    EXPECT_EQ(identifiers(image, {root_sector, 2 * 2048}).size(), 2U);
}

TEST(CdRecords, HighSierraKeepsTheFlagsInByte24) {
    MemoryImage image = disc(24, 2048, true);
    put_records(image, root_at, {record({"DIR", 2, 22, 2048, 1, true})});
    std::vector<CdRecord> seen;
    walk_cd_directory(image, CdFormat::high_sierra, {root_sector, 2048}, [&](const CdRecord& r) {
        seen.push_back(r);
        return true;
    });
    ASSERT_EQ(seen.size(), 1U);
    EXPECT_EQ(seen[0].flags, cd_directory);
    // The data follows the extended attribute record.
    EXPECT_EQ(seen[0].data.sector, 23U);
    EXPECT_EQ(seen[0].data.bytes, 2048U);
}

TEST(CdRecords, ADirectoryReadsAsFarAsTheImageHoldsItInPieces) {
    // 100 sectors of one record each, the image ending after 60 of them.
    const std::size_t sectors = root_sector + 60;
    MemoryImage image = disc(sectors, 0);
    for (std::size_t s = 0; s < 60; ++s) {
        put_records(image, root_at + s * 2048, {record({"F" + std::to_string(s)})});
    }
    for (const uint32_t bytes : {100U * 2048, 0xFFFFFFFFU}) {
        image.reads = 0;
        EXPECT_EQ(identifiers(image, {root_sector, bytes}).size(), 60U) << bytes;
        EXPECT_LE(image.reads, 2) << "read in pieces of many sectors";
    }
    // A size that is no whole number of sectors ends inside the last.
    EXPECT_EQ(identifiers(image, {root_sector, 2048 + 30}).size(), 1U);
    EXPECT_EQ(identifiers(image, {root_sector + 60, 2048}).size(), 0U);
    EXPECT_EQ(identifiers(image, {UINT64_MAX / 2048, 2048}).size(), 0U);
}

} // namespace
