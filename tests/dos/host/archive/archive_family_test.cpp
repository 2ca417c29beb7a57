// The families read through libarchive, known by their signatures: 7z,
// CAB, LHA of header levels 0 to 3, tar by its magic or as GNU tar's
// continued volume (its checksum checked), gzip, bzip2 and xz streams; the
// refusals known before libarchive is asked: a later cabinet, a later tar
// volume.
#include "dos/host/archive/archive_family.h"

#include "tests/dos/host/members/archive_image.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using namespace dos::host;
using archive_test::StringImage;

// A 512-byte tar header of the given type, its checksum right or one off.
std::string tar_header(char type, bool magic, bool right_sum) {
    // Bytes not set below stay zero and add nothing to the checksum.
    std::string h(512, '\0');
    h.replace(0, 5, "A.TXT");
    h[156] = type;
    if (magic) {
        h.replace(257, 6, std::string("ustar\0", 6));
    }
    // The checksum is taken with its own eight bytes counted as blanks, so they must be set before
    // the sum.
    h.replace(148, 8, "        ");
    unsigned sum = 0;
    for (const char c : h) {
        // Through unsigned char, as a plain char may be negative and would lower the sum.
        sum += static_cast<unsigned char>(c);
    }
    char field[8];
    std::snprintf(field, sizeof field, "%06o", sum + (right_sum ? 0 : 1));
    // Six octal digits and a NUL replace seven blanks; the eighth stays. For type 'M' without
    // magic the sum is 367 for the name, 77 for the type and 256 for the blanks: 700, written
    // 001274, or 001275 when it is to be wrong.
    h.replace(148, 7, std::string(field, 6) + '\0');
    return h;
}

TEST(ArchiveFamily, EachFamilyByItsSignature) {
    // Twenty bytes, so that the character each case appends lands at offset 20, where the header
    // level is read. The length 7 is given because the text holds a NUL, at which a plain literal
    // would end.
    const std::string lha_head = std::string("\x20\x00-lh0-", 7) + std::string(13, '\0');
    const struct {
        const char* what;
        std::string bytes;
        ArchiveFamily family;
    } cases[] = {
        {"7z", std::string("7z\xBC\xAF\x27\x1C", 6) + std::string(26, '\0'),
         ArchiveFamily::seven_zip},
        {"CAB", "MSCF" + std::string(36, '\0'), ArchiveFamily::cab},
        {"CAB with reserved bytes set", "MSCF\x01" + std::string(35, '\0'), ArchiveFamily::none},
        {"LHA level 0", lha_head + '\0' + std::string(10, '\0'), ArchiveFamily::lha},
        {"LHA level 2", lha_head + '\x02' + std::string(10, '\0'), ArchiveFamily::lha},
        {"LHA level 4", lha_head + '\x04' + std::string(10, '\0'), ArchiveFamily::none},
        {"ustar", tar_header('0', true, true), ArchiveFamily::tar},
        {"a continued volume", tar_header('M', false, true), ArchiveFamily::tar},
        {"a continued volume's bad checksum", tar_header('M', false, false), ArchiveFamily::none},
        {"gzip", std::string("\x1F\x8B\x08", 3) + std::string(20, '\0'),
         ArchiveFamily::compressed_tar},
        {"bzip2", "BZh9" + std::string(20, '\0'), ArchiveFamily::compressed_tar},
        {"bzip2 of no block size", "BZh0" + std::string(20, '\0'), ArchiveFamily::none},
        {"xz",
         std::string("\xFD"
                     "7zXZ\0",
                     6) +
             std::string(20, '\0'),
         ArchiveFamily::compressed_tar},
        {"too short", "7z", ArchiveFamily::none},
        {"text", "hello, world" + std::string(600, ' '), ArchiveFamily::none},
    };
    for (const auto& c : cases) {
        StringImage image(c.bytes);
        EXPECT_EQ(archive_family(image), c.family) << c.what;
    }
}

TEST(ArchiveFamily, LaterPartsAreRefusedBeforeLibarchiveIsAsked) {
    std::string cab = "MSCF" + std::string(36, '\0');
    StringImage first(cab);
    EXPECT_EQ(family_refusal(first, ArchiveFamily::cab), nullptr);
    // Sets the lowest flag bit of the cabinet header, which says that another cabinet comes before
    // this one. The signature is unchanged, so only family_refusal can tell the two apart.
    cab[30] = '\x01';
    StringImage later(cab);
    EXPECT_STREQ(family_refusal(later, ArchiveFamily::cab),
                 "a later cabinet of a multi-cabinet set, which is not read");

    StringImage tar(tar_header('0', true, true));
    EXPECT_EQ(family_refusal(tar, ArchiveFamily::tar), nullptr);
    // The same kind of header that archive_family accepts as tar: being recognised does not mean
    // being read, and the refusal is a second step.
    StringImage continued(tar_header('M', false, true));
    EXPECT_STREQ(family_refusal(continued, ArchiveFamily::tar),
                 "a later part of a multi-volume tar archive, which is not read");
}

} // namespace
