// The ZIP reader over archives written by hand: a DOS-made archive's
// code-page names, attributes and "\" paths; UTF-8 names by flag and by
// the Unicode path field (whose CRC-32 must fit); the central directory's
// order; a program before the archive; Zip64 end records; each damage and
// refusal; and reads that stay in the end records and the directory.
#include "dos/host/zip/zip_archive.h"

#include "dos/host/drives/dos_path.h"
#include "tests/dos/host/zip/zip_builder.h"

#include <gtest/gtest.h>

namespace {

using namespace dos::host;
using archive_test::names_of;
using archive_test::StringImage;
using zip_test::Entry;
using zip_test::Layout;
using zip_test::zip;

struct Listing {
    bool read = false;
    std::vector<std::string> names;
    std::string reason;
    uint64_t bytes_read = 0;
};

// Both calls run over one image, so bytes_read is taken after the two. The checks are EXPECT, as
// gtest's ASSERT cannot stand in a function that returns a value.
Listing list(const std::string& bytes, const std::string& cwd = "") {
    StringImage image(bytes);
    DosPath path;
    std::string why;
    EXPECT_TRUE(parse_dos_path(cwd, path, why));
    DirectorySnapshot snapshot;
    DriveFault fault;
    Listing l;
    EXPECT_TRUE(zip_archive::recognises(image));
    l.read = zip_archive::read_directory(image, path, snapshot, fault);
    l.names = names_of(snapshot);
    l.reason = fault.reason;
    l.bytes_read = image.bytes_read;
    return l;
}

using Names = std::vector<std::string>;

// For maker 0 the attribute byte counts: 0x22 has the hidden bit and 0x27 hidden and system, so
// both files go, while 0x21 is only read-only and archive and stays.
TEST(ZipArchive, DosMadeArchiveListsCodePageNamesWithoutHiddenAndSystemMembers) {
    const std::string archive = zip({{"README.TXT", 0, 0x20},
                                     {"CAF\x90.TXT", 0, 0x21},
                                     {"HIDDEN.TXT", 0, 0x22},
                                     {"IO.SYS", 0, 0x27},
                                     {"GAMES\\", 0, 0x10},
                                     {"GAMES\\DOOM.EXE", 0, 0x20},
                                     {"UTIL\\X.COM", 0, 0x20},
                                     {"NOSLASH", 0, 0x10},
                                     {"LAST.BAT", 10, 0x20}});
    EXPECT_EQ(list(archive).names, (Names{"README.TXT", "CAF\x90.TXT", "LAST.BAT"}));
    EXPECT_EQ(list(archive, "games").names, Names{"DOOM.EXE"});
    // UTIL has no entry of its own; the path of X.COM alone makes it a directory.
    EXPECT_EQ(list(archive, "\\UTIL\\").names, Names{"X.COM"});
    // Attribute 0x10 makes NOSLASH a directory without a closing slash: the root's files above
    // leave it out.
    EXPECT_EQ(list(archive, "NOSLASH").names, Names{});

    // Listing drops the attributes, so the root is read again for its snapshot, whose index 1 is
    // CAF\x90.TXT.
    StringImage image(archive);
    DirectorySnapshot snapshot;
    DriveFault fault;
    ASSERT_TRUE(zip_archive::read_directory(image, {}, snapshot, fault));
    EXPECT_EQ(snapshot[1].attribute, 0x21) << "read-only and archive kept";
}

TEST(ZipArchive, OtherMakersKeepNoDosAttributesAndBackslashIsAName) {
    // With maker 3 the hidden bit 0x02 hides nothing, and a\b.txt is one name in the root, its "\"
    // shown as "_" with a ~1 tail. dir/ is a directory and left out.
    EXPECT_EQ(list(zip({{"hidden.txt", 3, 0x02}, {"a\\b.txt", 3, 0x20}, {"dir/", 3, 0x10}})).names,
              (Names{"HIDDEN.TXT", "A_B~1.TXT"}));
}

TEST(ZipArchive, NamesAreUtf8ByFlagOrUnicodePathFieldElseCodePageBytes) {
    const struct {
        const char* what;
        Entry entry;
        std::string shown;
    } cases[] = {
        {"UTF-8 flag", {"caf\xC3\xA9.txt", 3, 0x20, 0x0800}, "CAF\x90.TXT"},
        {"code-page bytes", {"caf\x82.txt", 0, 0x20}, "CAF\x90.TXT"},
        {"Unicode path field",
         {"CAFE.TXT", 3, 0x20, 0, zip_test::unicode_path("CAFE.TXT", "Caf\xC3\xA9.txt")},
         "CAF\x90.TXT"},
        {"Unicode path field of another name",
         {"CAFE.TXT", 3, 0x20, 0, zip_test::unicode_path("CAFE.TXT", "Caf\xC3\xA9.txt", 1)},
         "CAFE.TXT"},
        {"a character the code page lacks", {"\xE2\x82\xAC.txt", 3, 0x20, 0x0800}, "_~1.TXT"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(list(zip({c.entry})).names, Names{c.shown}) << c.what;
    }
}

TEST(ZipArchive, ListsInTheCentralDirectorysOrder) {
    const std::vector<Entry> entries = {{"FIRST.TXT"}, {"SECOND.TXT"}, {"THIRD.TXT"}};
    EXPECT_EQ(list(zip(entries)).names, (Names{"FIRST.TXT", "SECOND.TXT", "THIRD.TXT"}));
    Layout reversed;
    // Turns round the central records only; the members keep their places, so an order taken from
    // the local headers would fail the next check.
    reversed.reversed = true;
    EXPECT_EQ(list(zip(entries, reversed)).names, (Names{"THIRD.TXT", "SECOND.TXT", "FIRST.TXT"}));
}

TEST(ZipArchive, ReadsZip64AndArchivesAfterAProgram) {
    const std::vector<Entry> entries = {{"ONE.TXT"}, {"SUB/TWO.TXT"}};
    for (const bool zip64 : {false, true}) {
        // A prefix does not move the recorded offsets: with 3,002 bytes in front, the directory is
        // still recorded at 78 but lies at 3080. The reader has to work out that shift, for the
        // Zip64 locator's offset too.
        for (const std::string& prefix : {std::string(), "MZ" + std::string(3000, 'p')}) {
            Layout layout;
            layout.zip64 = zip64;
            layout.prefix = prefix;
            const Listing l = list(zip(entries, layout));
            EXPECT_TRUE(l.read) << zip64 << " " << prefix.size() << ": " << l.reason;
            EXPECT_EQ(l.names, Names{"ONE.TXT"}) << zip64 << " " << prefix.size();
        }
    }
}

TEST(ZipArchive, ADiskEndingWithAZipIsNoArchive) {
    std::string sector(512, '\0');
    sector[510] = '\x55';
    sector[511] = '\xAA';
    Layout layout;
    // Both prefixes are 4,608 bytes and the archive behind them is the same, so the first sector
    // decides: zeros closed by 55 AA mark a disk, a sector of "p" does not.
    layout.prefix = sector + std::string(4096, '\0');
    StringImage disk(zip({{"ONE.TXT"}}, layout));
    EXPECT_FALSE(zip_archive::recognises(disk));
    layout.prefix = std::string(512, 'p') + std::string(4096, '\0');
    StringImage program(zip({{"ONE.TXT"}}, layout));
    EXPECT_TRUE(zip_archive::recognises(program));
}

TEST(ZipArchive, ReadsTheEndRecordsAndTheDirectoryOnly) {
    Layout layout;
    layout.prefix = std::string(4 << 20, 'p'); // 4 MiB that no listing needs
    const std::string archive = zip({{"ONE.TXT"}, {"TWO.TXT"}}, layout);
    const Listing l = list(archive);
    EXPECT_EQ(l.names, (Names{"ONE.TXT", "TWO.TXT"}));
    // An end record is 22 bytes and its comment at most 65,535, so the bound has room for a search
    // of the tail in each of list's two calls, and 200 bytes for a directory of 2 * 53 = 106.
    EXPECT_LE(l.bytes_read, 2 * (22 + 65535) + 200u);
}

// archive with bytes put at offset (from the end when offset is negative).
std::string patched(std::string archive, long offset, const std::string& bytes) {
    const std::size_t at = offset < 0 ? archive.size() - static_cast<std::size_t>(-offset) : offset;
    return archive.replace(at, bytes.size(), bytes);
}

TEST(ZipArchive, DamagedAndRefusedArchivesGiveTheirReason) {
    using archive_test::le;
    const std::vector<Entry> entries = {{"ONE.TXT"}, {"TWO.TXT"}, {"THREE.TXT"}};
    const std::string whole = zip(entries);
    const std::size_t directory = whole.find("PK\x01\x02");
    const std::size_t second = whole.find("PK\x01\x02", directory + 4);
    Layout zip64;
    zip64.zip64 = true;
    const std::string whole64 = zip(entries, zip64);
    // Negative offsets count back over the 22-byte end record: -18 the disk numbers, -12 the
    // member total, -10 the directory's size, -6 its offset. In whole64 the 20-byte locator and
    // the 56-byte Zip64 record stand before it. A bad record further on is no refusal: the names
    // before it are kept. The record cut short has 52 of its 55 bytes, the directory's size going
    // from 161 to 158.
    const struct {
        const char* what;
        std::string bytes;
        std::string reason; // empty: read, listing names
        Names names;
    } cases[] = {
        {"no end record", whole.substr(0, directory),
         "a ZIP archive without its end of central directory record", Names{}},
        {"directory past the file", patched(whole, -10, le(0x7FFFFFFF, 4)),
         "the ZIP's central directory lies outside the file", Names{}},
        {"directory offset past the file", patched(whole, -6, le(0x7FFFFFFF, 4)),
         "the ZIP's central directory lies outside the file", Names{}},
        {"no directory where it points", patched(whole, static_cast<long>(directory), "XX"),
         "no central directory where the ZIP's end record points", Names{}},
        {"more members than the directory holds", patched(whole, -12, le(0x7FFF, 2)),
         "the ZIP's end record counts more members than its central directory holds", Names{}},
        {"a later part", patched(whole, -18, le(2, 2) + le(2, 2)),
         "a part of a multi-volume ZIP archive, which is not read", Names{}},
        {"Zip64 locator of a later part", patched(whole64, -22 - 16, le(2, 4)),
         "a part of a multi-volume ZIP archive, which is not read", Names{}},
        {"Zip64 end record missing", patched(whole64, -22 - 20 - 56, "XXXX"),
         "the Zip64 end record is not where its locator points", Names{}},
        {"a record that is no record", patched(whole, static_cast<long>(second), "XX"), "",
         Names{"ONE.TXT"}},
        {"the last record cut short", patched(whole, -10, le(whole.size() - 22 - directory - 3, 4)),
         "", Names{"ONE.TXT", "TWO.TXT"}},
        {"an empty archive", zip({}), "", Names{}},
    };
    // list expects recognises to accept every case, so an archive counts as one even with its end
    // record gone or damaged.
    for (const auto& c : cases) {
        const Listing l = list(c.bytes);
        EXPECT_EQ(l.read, c.reason.empty()) << c.what;
        EXPECT_EQ(l.reason, c.reason) << c.what;
        EXPECT_EQ(l.names, c.names) << c.what;
    }
}

} // namespace
