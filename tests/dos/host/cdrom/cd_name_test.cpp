// The DOS names of CD identifiers, and matching typed path components
// against them.
#include "dos/host/cdrom/cd_name.h"
#include "dos/host/codepage/codepage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace dos::host;

// Checks how a CD identifier becomes an 11-byte DOS name and how a typed path component is matched
// against an identifier. The first is a plain conversion, tested through a helper that makes a
// string of exactly 11 bytes, as the name has no terminator. Matching accepts either the whole
// identifier or that shortened name, so the two sets of cases belong together.
std::string dos_name(const std::string& identifier) {
    uint8_t name[11];
    cd_dos_name(identifier, name);
    return std::string(reinterpret_cast<char*>(name), 11);
}

// The version goes at the first semicolon, and the extension is what lies between the first dot
// and the second, so "x.y.z" gives X and Y. Control bytes and 7Fh become underscores, while bytes
// such as 90h stay as they are.
TEST(CdName, TheIdentifierIsCutToEightAndThree) {
    const struct {
        std::string identifier;
        const char* name;
    } cases[] = {
        {"README.TXT;1", "README  TXT"},
        {"README.;1", "README     "},
        {"README", "README     "},
        {"readme.txt", "README  TXT"},
        {"A_LONG_FILE_NAME.TEXT;1", "A_LONG_FTEX"},
        {"a long file name.text", "A LONG FTEX"},
        {"x.y.z", "X       Y  "},
        {"name.with.many.dots;2", "NAME    WIT"},
        {"trailing.", "TRAILING   "},
        {"DIRNAME", "DIRNAME    "},
        {".hidden", "        HID"},
        {";1", "           "},
        {"EXT.A;1;2", "EXT     A  "},
        {"BAD\x01\x1F\x7F.T\x02T", "BAD___  T_T"},
        {"CAF\x90.\x82XT", "CAF\x90    \x82XT"},
        {"A$B.TXT", "A$B     TXT"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dos_name(c.identifier), c.name) << c.identifier;
    }
    // A control byte that the table's C strings cannot hold.
    EXPECT_EQ(dos_name(std::string("A\0B", 3)), "A_B        ");
}

// Both are cut to LONGFILE.TXT, so a DOS name need not be unique in its directory.
TEST(CdName, TwoLongIdentifiersMayShowOneName) {
    EXPECT_EQ(dos_name("LONGFILENAME1.TXT;1"), dos_name("LONGFILENAME2.TXT;1"));
}

TEST(CdName, AComponentMatchesTheIdentifierOrTheEightThreeName) {
    // LONGDIRE matches as the eight-letter cut, but LONGDIR is neither that nor the whole name.
    // Likewise "x.y" matches the DOS name and "X.Y.Z" the identifier. A typed version never
    // matches, as ";1" is no part of either form.
    const struct {
        const char* identifier;
        const char* typed;
        bool matches;
    } cases[] = {
        {"SUB", "SUB", true},
        {"SUB", "sub", true},
        {"SUB", "SUBX", false},
        {"SUB.DIR;1", "sub.dir", true},
        {"SUB.DIR;1", "sub.dir;1", false},
        {"TRAILING.", "trailing", true},
        {"longdirectoryname", "LONGDIRECTORYNAME", true},
        {"longdirectoryname", "LONGDIRE", true},
        {"longdirectoryname", "longdire", true},
        {"longdirectoryname", "LONGDIR", false},
        {"x.y.z", "x.y", true},
        {"x.y.z", "X.Y.Z", true},
        {"x.y.z", "x.z", false},
        {"CAF\x90", "CAF\xC3\x89", true}, // É, 90h in code page 437
        {"CAF\x90", "caf\xC3\x89", true},
        {"CAF\x90", "CAF\xE2\x82\xAC", false}, // €, which 437 lacks
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cd_name_matches(c.identifier, c.typed), c.matches)
            << c.identifier << " " << c.typed;
    }
}

} // namespace
