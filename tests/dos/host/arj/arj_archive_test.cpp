// The ARJ reader over archives written by hand as the ARJ technical notes
// lay them out: a DOS-made archive's "\" paths, attributes, directories and
// volume label; another system's names and modes; damage that ends the
// listing; a damaged main header and a later volume, refused.
#include "dos/host/arj/arj_archive.h"

#include "dos/host/drives/dos_path.h"
#include "tests/dos/host/members/archive_image.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

using namespace dos::host;
using archive_test::le;
using Names = std::vector<std::string>;

// The defaults describe a plain DOS file with the archive attribute, so a test names only what
// differs.
struct ArjMember {
    std::string name;
    uint8_t system = 0; // 0 MS-DOS, 2 Unix
    uint16_t mode = 0x20;
    uint8_t type = 0; // 0 binary, 3 directory, 4 volume label
    std::string data = "data";
    uint8_t flags = 0;
};

// Wraps the basic header: two mark bytes, its length, the bytes themselves, their CRC-32 and a
// zero length for the extended header. The CRC covers the basic header alone.
std::string header(const std::string& basic) {
    const uint32_t crc =
        crc32(0, reinterpret_cast<const Bytef*>(basic.data()), static_cast<uInt>(basic.size()));
    return "\x60\xEA" + le(basic.size(), 2) + basic + le(crc, 4) + le(0, 2);
}

// The first byte, 0x1E, is the length of this fixed part: 8 single bytes, four 4-byte fields and
// three 2-byte ones make 30. The CRC of the member's data stays 0 whatever the data, so a listing
// must not depend on it.
std::string fields(uint8_t system, uint8_t flags, uint8_t type, uint32_t size, uint16_t mode) {
    return std::string(1, '\x1E') + '\x0B' + '\x01' + static_cast<char>(system) +
           static_cast<char>(flags) + '\0' + static_cast<char>(type) + '\0' + le(0x5A210000, 4) +
           le(size, 4) + le(size, 4) + le(0, 4) + le(0, 2) + le(mode, 2) + le(0, 2);
}

// A main header of type 2, then each member's header followed at once by its data. A header of
// length 0 ends the archive.
std::string arj(const std::vector<ArjMember>& members) {
    std::string out = header(fields(0, 0, 2, 0, 0) + "TEST.ARJ" + '\0' + '\0');
    for (const ArjMember& m : members) {
        out += header(fields(m.system, m.flags, m.type, m.data.size(), m.mode) + m.name + '\0' +
                      '\0') +
               m.data;
    }
    return out + "\x60\xEA" + le(0, 2);
}

struct Listing {
    bool read = false;
    Names names;
    std::string reason;
};

// Expects every input to be recognised, the damaged ones too, so a refusal has to come from
// read_directory.
Listing list(const std::string& bytes, const std::string& cwd = "") {
    archive_test::StringImage image(bytes);
    DosPath path;
    std::string why;
    EXPECT_TRUE(parse_dos_path(cwd, path, why));
    EXPECT_TRUE(arj_archive::recognises(image));
    DirectorySnapshot snapshot;
    DriveFault fault;
    Listing l;
    l.read = arj_archive::read_directory(image, path, snapshot, fault);
    l.names = archive_test::names_of(snapshot);
    l.reason = fault.reason;
    return l;
}

// The label, the directories and the files with the hidden bit (0x22 and 0x27) stay out of the
// root's names. UTIL has no record of its own and is known only from the path of X.COM.
TEST(ArjArchive, DosMadeArchiveKeepsItsPathsAndAttributes) {
    const std::string archive = arj({{"README.TXT"},
                                     {"VOLUME", 0, 0x08, 4, ""},
                                     {"HIDDEN.TXT", 0, 0x22},
                                     {"IO.SYS", 0, 0x27},
                                     {"GAMES", 0, 0x10, 3, ""},
                                     {"GAMES\\DOOM.EXE"},
                                     {"UTIL/X.COM"},
                                     {"CAF\x90.TXT"}});
    EXPECT_EQ(list(archive).names, (Names{"README.TXT", "CAF\x90.TXT"}));
    EXPECT_EQ(list(archive, "GAMES").names, Names{"DOOM.EXE"});
    EXPECT_EQ(list(archive, "UTIL").names, Names{"X.COM"});
}

// Read as DOS attributes, 0644 is 0x1A4, whose bit 0x04 would mark a system file; both root files
// are listed all the same.
TEST(ArjArchive, OtherSystemsKeepNoDosAttributesAndBackslashIsAName) {
    EXPECT_EQ(
        list(arj({{"rw.txt", 2, 0644}, {"a\\b.txt", 2, 0644}, {"sub/in.txt", 2, 0644}})).names,
        (Names{"RW.TXT", "A_B~1.TXT"}));
}

TEST(ArjArchive, DamageEndsTheListingAndBadStartsAreRefused) {
    const std::string whole = arj({{"ONE.TXT"}, {"TWO.TXT"}, {"THREE.TXT"}});
    const std::size_t second = whole.find("TWO.TXT");
    std::string bad_crc = whole;
    // The name is part of the basic header, so the stored CRC no longer matches.
    bad_crc[second] = 'X';
    std::string bad_main = whole;
    bad_main[20] ^= 1;
    const struct {
        const char* what;
        std::string bytes;
        std::string reason;
        Names names;
    } cases[] = {
        {"a member header's CRC", bad_crc, "", Names{"ONE.TXT"}},
        {"cut in the second member", whole.substr(0, second + 3), "", Names{"ONE.TXT"}},
        {"no end header", whole.substr(0, whole.size() - 4), "",
         Names{"ONE.TXT", "TWO.TXT", "THREE.TXT"}},
        {"the main header's CRC", bad_main, "the ARJ archive's main header is damaged", Names{}},
        {"a later volume", arj({{"PART.DAT", 0, 0x20, 0, "data", 0x08}}),
         "a later part of a multi-volume ARJ archive, which is not read", Names{}},
    };
    for (const auto& c : cases) {
        const Listing l = list(c.bytes);
        // Damage after a good main header is no fault: the read succeeds with the members before
        // it, and the reason stays empty.
        EXPECT_EQ(l.read, c.reason.empty()) << c.what;
        EXPECT_EQ(l.reason, c.reason) << c.what;
        EXPECT_EQ(l.names, c.names) << c.what;
    }
}

} // namespace
