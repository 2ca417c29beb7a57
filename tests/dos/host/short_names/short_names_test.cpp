#include "dos/host/codepage/codepage.h"
#include "dos/host/short_names/short_names.h"
#include "tests/support/reference_short_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

using dos::host::CodePageTable;

const CodePageTable& cp437 = *dos::host::find_code_page(437);
const CodePageTable& cp850 = *dos::host::find_code_page(850);

std::vector<std::string> generated(const std::vector<std::string>& host_names,
                                   const CodePageTable& page = cp437) {
    return dos::host::short_names_of(host_names, page);
}

std::vector<std::string> numbered(const std::string& prefix, int from, int to,
                                  const std::string& suffix) {
    std::vector<std::string> names;
    for (int i = from; i <= to; ++i) {
        names.push_back(prefix + std::to_string(i) + suffix);
    }
    return names;
}

struct Case {
    const char* what;
    std::vector<std::string> host_names; // in directory order
    std::vector<std::string> expected;   // "" for no short name
};

TEST(ShortNames, DirectoriesGiveTheNamesMtoolsGives) {
    const Case cases[] = {
        {"valid names keep themselves, upper-cased",
         {"LETTER.TXT", "readme", "MiXeD", "~tilde.txt", "A$B.TXT", "a", "12345678.123"},
         {"LETTER.TXT", "README", "MIXED", "~TILDE.TXT", "A$B.TXT", "A", "12345678.123"}},
        {"long names take the lowest free tail, the base cut to fit it",
         numbered("longfilename", 1, 12, ".txt"),
         {"LONGFI~1.TXT", "LONGFI~2.TXT", "LONGFI~3.TXT", "LONGFI~4.TXT", "LONGFI~5.TXT",
          "LONGFI~6.TXT", "LONGFI~7.TXT", "LONGFI~8.TXT", "LONGFI~9.TXT", "LONGF~10.TXT",
          "LONGF~11.TXT", "LONGF~12.TXT"}},
        {"what is lost or changed",
         {"index.html", "a..b", "file.tar.gz", "x,y;z=w[1].txt", "with space.txt", "  lead.txt",
          "12345678.1234", "ABCDEFGHI", "name.", "thisisatest", "hot+cold", "ab[1].c", "x y.txt",
          "a.b.c.d", "MiXeD.Case"},
         {"INDEX~1.HTM", "A~1.B", "FILETA~1.GZ", "X_Y_Z_~1.TXT", "WITHSP~1.TXT", "LEAD~1.TXT",
          "123456~1.123", "ABCDEF~1", "NAME", "THISIS~1", "HOT_CO~1", "AB_1_~1.C", "XY~1.TXT",
          "ABC~1.D", "MIXED~1.CAS"}},
        {"leading periods make a hidden name; after blanks they are dropped",
         {".abc", "...dots", " .abc", ". x"},
         {"", "", "ABC~1", ""}},
        {"devices take a tail whatever the extension",
         {"prn.txt", "CON", "nul.c", "com1", "lpt3.doc", "aux", "COM5.TXT", "LPT4", "CONSOLE"},
         {"PRN~1.TXT", "CON~1", "NUL~1.C", "COM1~1", "LPT3~1.DOC", "AUX~1", "COM5.TXT", "LPT4",
          "CONSOLE"}},
        {"names that differ by case: the first keeps the name",
         {"README", "readme", "ReadMe"},
         {"README", "README~1", "README~2"}},
        {"valid names are settled first, whatever comes before them",
         {"longnamed.txt", "LONGNA~1.TXT", "longname.txt", "readme.txt", "Readme.Txt",
          "README.TXT"},
         {"LONGNA~2.TXT", "LONGNA~1.TXT", "LONGNAME.TXT", "README.TXT", "README~1.TXT",
          "README~2.TXT"}},
        {"a lossless basis that is taken gets a tail", {"name.", "NAME"}, {"NAME~1", "NAME"}},
        {"a name of only blanks and periods keeps a place-holder base",
         {" ", "  ", " . ", "x"},
         {"_~1", "_~2", "_~3", "X"}},
        {"bytes of no valid UTF-8, control bytes and DEL become _",
         {"\xFF\xFE.txt",
          "a\x01"
          "b",
          "tab\there", "del\x7F"},
         {"__~1.TXT", "A_B~1", "TAB_HE~1", "DEL_~1"}},
        {"the apostrophe and other marks DOS allows stay",
         {"it's.txt", "a-b_c@d.#!%", "{x}(y)&"},
         {"IT'S.TXT", "A-B_C@D.#!%", "{X}(Y)&"}},
        {"tails of bases that share 6 characters count together",
         {"abcdefgh1", "abcdefgh2", "abcdefxyz"},
         {"ABCDEF~1", "ABCDEF~2", "ABCDEF~3"}},
        {"short bases keep all their characters before the tail",
         {"ab.text", "ab.texts", "ab.tex"},
         {"AB~1.TEX", "AB~2.TEX", "AB.TEX"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(generated(c.host_names), c.expected) << c.what;
        EXPECT_EQ(reference::short_names(c.host_names, cp437), c.expected) << c.what;
    }
}

TEST(ShortNames, CharactersOfTheCodePageAreKeptUpperCasedTheOthersLost) {
    const struct {
        const char* what;
        const CodePageTable& page;
        std::vector<std::string> host_names; // in directory order
        std::vector<std::string> expected;
    } cases[] = {
        {"437: accented letters, a capital the page lacks, characters it lacks",
         cp437,
         {"caf\xC3\xA9.txt", "\xC3\x84rger.doc", "a\xC3\xB1o.txt", "na\xC3\xAFve.txt",
          "\xE2\x82\xAC"
          "uro.txt",
          "\xC5\x93uvre", "\xC3\xB8l.txt",
          "cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
          "e.txt",
          "M\xC3\xBCller-L\xC3\xBC"
          "denscheid.txt",
          "stra\xC3\x9F"
          "e.txt"},
         {"CAF\x90.TXT", "\x8ERGER.DOC", "A\xA5O.TXT", "NAIVE.TXT", "_URO~1.TXT", "_UVRE~1",
          "_L~1.TXT", "CREMEB~1.TXT", "M\x9ALLER~1.TXT",
          "STRA\xE1"
          "E.TXT"}},
        {"850: the same names, with its capitals and its \xC3\x98",
         cp850,
         {"caf\xC3\xA9.txt", "\xC3\x84rger.doc", "a\xC3\xB1o.txt", "na\xC3\xAFve.txt",
          "\xE2\x82\xAC"
          "uro.txt",
          "\xC5\x93uvre", "\xC3\xB8l.txt",
          "cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
          "e.txt",
          "\xC3\xB5"
          "es.txt"},
         {"CAF\x90.TXT", "\x8ERGER.DOC", "A\xA5O.TXT", "NA\xD8VE.TXT", "_URO~1.TXT", "_UVRE~1",
          "\x9DL.TXT", "CR\xD4MEB~1.TXT",
          "\xE5"
          "ES.TXT"}},
        {"invalid UTF-8: each byte a _, a broken-off character too",
         cp850,
         {"not\xFFutf8.txt", "half\xC3.txt", "\xE2\x82.txt", "\xED\xA0\x80.txt",
          "\xC3\xA9\xC0\x80"},
         {"NOT_UT~1.TXT", "HALF_~1.TXT", "__~1.TXT", "___~1.TXT", "\x90__~1"}},
        {"lengths count characters, not bytes",
         cp437,
         {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9."
          "\xC3\xA9\xC3\xA9\xC3\xA9",
          "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9.txt"},
         {"\x90\x90\x90\x90\x90\x90\x90\x90.\x90\x90\x90", "\x90\x90\x90\x90\x90\x90~1.TXT"}},
        {"other characters of the page stay: \xE2\x94\x80, the no-break space, \xC3\x9F",
         cp437,
         {"\xE2\x94\x80"
          "box.txt",
          "\xC2\xA0x.txt", "\xC3\x9F"},
         {"\xC4"
          "BOX.TXT",
          "\xFFX.TXT", "\xE1"}},
        {"437: names the same once upper-cased, as mcopy settles them: the first keeps it",
         cp437,
         {"CAF\xC3\x89.TXT", "caf\xC3\xA9.txt", "\xC3\xA1.txt", "a.txt", "\xC3\xAF.txt", "I.TXT",
          "\xC3\xA0", "\xC3\xA1"},
         {"CAF\x90.TXT", "CAF\x90~1.TXT", "A.TXT", "A~1.TXT", "I.TXT", "I~1.TXT", "A", "A~1"}},
        {"850: only CAF\xC3\x89 and caf\xC3\xA9 are the same",
         cp850,
         {"CAF\xC3\x89.TXT", "caf\xC3\xA9.txt", "\xC3\xA1.txt", "a.txt", "\xC3\xAF.txt", "I.TXT",
          "\xC3\xA0", "\xC3\xA1"},
         {"CAF\x90.TXT", "CAF\x90~1.TXT", "\xB5.TXT", "A.TXT", "\xD8.TXT", "I.TXT", "\xB7",
          "\xB5"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(generated(c.host_names, c.page), c.expected) << c.what;
        EXPECT_EQ(reference::short_names(c.host_names, c.page), c.expected) << c.what;
    }
}

TEST(ShortNames, TailsPastNinetyNineCutTheBaseToFour) {
    std::vector<std::string> names = numbered("verylongname", 1, 101, ".dat");
    const std::vector<std::string> got = generated(names);
    ASSERT_EQ(got.size(), 101u);
    EXPECT_EQ(got[8], "VERYLO~9.DAT");
    EXPECT_EQ(got[9], "VERYL~10.DAT");
    EXPECT_EQ(got[98], "VERYL~99.DAT");
    EXPECT_EQ(got[99], "VERY~100.DAT");
    EXPECT_EQ(got[100], "VERY~101.DAT");
}

TEST(ShortNames, TailsSkipEveryNameTakenByValidNamesAnywhere) {
    // Valid names holding ~1, ~2 and ~10 come after the long names that
    // would otherwise take them.
    std::vector<std::string> names = numbered("longfilename", 1, 10, ".txt");
    names.insert(names.end(), {"LONGFI~1.TXT", "longfi~2.txt", "LONGF~10.TXT"});
    const std::vector<std::string> expected = {
        "LONGFI~3.TXT", "LONGFI~4.TXT", "LONGFI~5.TXT", "LONGFI~6.TXT", "LONGFI~7.TXT",
        "LONGFI~8.TXT", "LONGFI~9.TXT", "LONGF~11.TXT", "LONGF~12.TXT", "LONGF~13.TXT",
        "LONGFI~1.TXT", "LONGFI~2.TXT", "LONGF~10.TXT"};
    EXPECT_EQ(generated(names), expected);
}

TEST(ShortNames, TailsSkipValidAndLosslessNamesOfTheSameForm) {
    // Names that look like tails: only one of the same stem, extension and
    // number is the same name ("~02" is no tail, a name without extension
    // differs from one with).
    std::vector<std::string> names = numbered("longname", 1, 12, ".tex");
    names.insert(names.end(), {"LONGNA~2.TEX", "longn~11.tex", "LONGN~02.TEX", "longnamex",
                               "longnamey", "longna~1.", "longna~5.", "longna~3"});
    const std::vector<std::string> expected = {
        "LONGNA~1.TEX", "LONGNA~3.TEX", "LONGNA~4.TEX", "LONGNA~5.TEX", "LONGNA~6.TEX",
        "LONGNA~7.TEX", "LONGNA~8.TEX", "LONGNA~9.TEX", "LONGN~10.TEX", "LONGN~12.TEX",
        "LONGN~13.TEX", "LONGN~14.TEX", "LONGNA~2.TEX", "LONGN~11.TEX", "LONGN~02.TEX",
        "LONGNA~1",     "LONGNA~2",     "LONGNA~4",     "LONGNA~5",     "LONGNA~3"};
    EXPECT_EQ(generated(names), expected);
}

TEST(ShortNames, ManyNamesWithOneBasisAreAllDistinct) {
    const std::vector<std::string> names = numbered("abcdefgh", 1, 100001, ".txt");
    const std::vector<std::string> got = generated(names);
    EXPECT_EQ(got[0], "ABCDEF~1.TXT");
    EXPECT_EQ(got[999], "ABC~1000.TXT");
    EXPECT_EQ(got[20000], "AB~20001.TXT");
    EXPECT_EQ(got[99998], "AB~99999.TXT");
    EXPECT_EQ(got[99999], "A~100000.TXT");
    EXPECT_EQ(got[100000], "A~100001.TXT");
    std::vector<std::string> sorted = got;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
}

TEST(ShortNames, DeviceNamesAreKnownByTheirEightNameBytes) {
    const struct {
        const char* name11;
        bool device;
    } cases[] = {{"CON        ", true},  {"PRN     TXT", true},  {"COM4       ", true},
                 {"LPT1    DOC", true},  {"COM0       ", false}, {"CONX       ", false},
                 {"NUL~1      ", false}, {"AUX     ", true}};
    for (const auto& c : cases) {
        EXPECT_EQ(dos::host::device_name(reinterpret_cast<const uint8_t*>(c.name11)), c.device)
            << c.name11;
    }
}

// "lon", then three characters from chars, then "_<k>_x.txt": per names
// for each variation, as many variations as asked for.
std::vector<std::string> shared_prefixes(const std::string& chars, std::size_t variations,
                                         std::size_t per) {
    std::vector<std::string> names;
    const std::size_t n = chars.size();
    for (std::size_t v = 0; v < variations; ++v) {
        const std::string variation = {chars[v / (n * n) % n], chars[v / n % n], chars[v % n]};
        for (std::size_t k = 0; k < per; ++k) {
            names.push_back("lon" + variation + "_" + std::to_string(1000 + k) + "_x.txt");
        }
    }
    return names;
}

std::vector<std::string> with(std::vector<std::string> names,
                              const std::vector<std::string>& more) {
    names.insert(names.end(), more.begin(), more.end());
    return names;
}

// True when every name that is not hidden has a short name, none the
// same as another.
bool all_distinct_and_given(const std::vector<std::string>& hosts,
                            const std::vector<std::string>& shorts) {
    std::set<std::string> distinct;
    for (std::size_t i = 0; i < hosts.size(); ++i) {
        if (hosts[i][0] != '.' && (shorts[i].empty() || !distinct.insert(shorts[i]).second)) {
            return false;
        }
    }
    return true;
}

TEST(ShortNames, DirectoriesOfManyKindsGiveTheReferenceNamesInOrder) {
    // Stems shared between bases, at every length of tail; names of the
    // form of tails taken before and after the long names that reach them;
    // valid names of both cases; lossless bases; bad names.
    std::vector<std::string> blanks_and_marks;
    for (const char* name : {" ",         "  ",      " . ",      ". ",
                             "\x01\x02",  "\xC3",    "\xE2\x82", "\xF0\x9F\x98\x80",
                             "\xFF.\xFE", "con.txt", "CON",      "aux.",
                             "nul ",      "tab\t.t", "a\x7F",    "~",
                             "~1",        "x.~1",    "..x",      "a..",
                             "a.b.",      "A.B.C"}) {
        blanks_and_marks.push_back(name);
    }
    const struct {
        const char* what;
        std::vector<std::string> host_names;
    } cases[] = {
        {"21 names for each of 300 variations after one prefix",
         shared_prefixes("ABCDEFGHIJ", 300, 21)},
        {"the same with their tails taken by valid names before and after",
         with(
             with({"LONA~100.TXT", "lonabc~1.txt", "LONA~101.TXT"}, shared_prefixes("ABC", 27, 40)),
             {"LON~1000.TXT", "lonb~102.txt", "LONAAA~3.TXT", "lonaaa~4.TXT"})},
        {"lossless bases that take tails' names between the long names",
         with(shared_prefixes("AB", 8, 15),
              {"lonaaa~5.txt.", "LONA~12.TXT", "lonaab~1.txt", "lonaab~1.TXT"})},
        {"one basis past two digits, some of it taken",
         with(numbered("verylongname", 1, 150, ".dat"),
              {"VERY~100.DAT", "veryl~99.dat", "VERYLO~1.DAT"})},
        {"names that differ by case only",
         {"a.b", "A.b", "a.B", "A.B", "ab~1", "AB~1", "aB~1", "ab.", "AB"}},
        {"blanks, periods, devices, control bytes and invalid UTF-8", blanks_and_marks},
        {"accented names of one basis, characters outside the code page, invalid UTF-8, "
         "and valid names of both cases in the code page",
         with(with(numbered("\xC3\xA9", 1000000, 1000030, ".txt"),
                   numbered("cr\xC3\xA8me", 1, 30, ".text")),
              {"CR\xC3\x88ME~1.TEX", "cr\xC3\xA8me~2.tex", "\xC3\x89\xC3\xA9", "\xC3\xA9\xC3\x89",
               "\xC3\xA9\xC3\xA9", "\xC3\xA0", "a", "A", "\xC3\xA2", "\xE2\x82\xAC",
               "\xE2\x82\xAC.txt", "x\xF0\x9F\x98\x80y", "\xFF\xC3\xA9", "\xC3\xB8", "\xC3\x98",
               "\xC3\xB8\xC3\x98", "\xC3\x9F.\xC3\x9F", "\xC3\xBF"})},
    };
    for (const CodePageTable* page : {&cp437, &cp850}) {
        for (const auto& c : cases) {
            const std::vector<std::string> got = generated(c.host_names, *page);
            EXPECT_EQ(got, reference::short_names(c.host_names, *page)) << c.what << page->number;
            EXPECT_TRUE(all_distinct_and_given(c.host_names, got)) << c.what << page->number;
        }
    }
}

// count names of 16 hexadecimal digits from a fixed sequence, each with
// suffix: their one-digit stems ("0123AB~n") are mostly their own.
std::vector<std::string> hex_names(std::size_t count, const std::string& suffix) {
    std::vector<std::string> names;
    uint64_t x = 0x243F6A8885A308D3;
    for (std::size_t i = 0; i < count; ++i) {
        x = x * 6364136223846793005 + 1442695040888963407;
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(x));
        names.push_back(text + suffix);
    }
    return names;
}

// The upper-cased first six characters of a name, as its one-digit stem
// keeps them.
std::string stem_of(const std::string& name) {
    std::string stem = name.substr(0, 6);
    std::transform(stem.begin(), stem.end(), stem.begin(), [](char c) {
        return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    });
    return stem;
}

TEST(ShortNames, LargeDirectoriesOfStemsOfTheirOwnGiveTheReferenceNames) {
    // Past some thousands of names whose stems are mostly their own, each
    // such name takes its tail without the stem table. These cases hold
    // what must still reach it: valid names that take the tails of such a
    // stem (all nine of some, so that the name goes on to two digits),
    // another name that shares the stem, and a lossless basis of that stem
    // that finds its own name taken.
    const std::vector<std::string> plain = hex_names(20000, ".bin");
    std::vector<std::string> taken_tails = plain;
    for (std::size_t i = 0; i < 40; ++i) {
        const std::string stem = stem_of(plain[i * 97]);
        const int taken = i % 4 == 0 ? 9 : 1;
        for (int tail = 1; tail <= taken; ++tail) {
            const std::string valid = stem + "~" + std::to_string(tail) + ".BIN";
            if (i % 2 == 0) {
                taken_tails.insert(taken_tails.begin(), valid);
            } else {
                taken_tails.push_back(valid);
            }
        }
    }
    std::vector<std::string> shared_and_lossless = hex_names(20000, "");
    for (std::size_t i = 0; i < 40; ++i) {
        const std::string stem = stem_of(shared_and_lossless[i * 89]);
        if (i % 2 == 0) {
            shared_and_lossless.push_back(stem + "zz" + std::to_string(i) + "x");
        } else {
            shared_and_lossless.push_back(stem + ".");
            shared_and_lossless.insert(shared_and_lossless.begin(), stem);
        }
    }
    // Lossy bases of one to six bytes, each with an extension of its own:
    // their stems are their own too, and the tail goes after fewer bytes.
    std::vector<std::string> short_bases = plain;
    for (std::size_t i = 0; i < 600; ++i) {
        std::string extension = std::to_string(i % 1000);
        extension.insert(0, 3 - extension.size(), '0');
        short_bases.insert(short_bases.begin() + static_cast<std::ptrdiff_t>(i * 31),
                           std::string("qwerty").substr(0, i % 6) + "+." + extension);
    }
    const struct {
        const char* what;
        std::vector<std::string> host_names;
    } cases[] = {
        {"random names of 16 hex digits", plain},
        {"with short lossy bases of stems of their own", short_bases},
        {"with valid names of the form of their tails, before and after", taken_tails},
        {"without extension, with names of the same stems and lossless bases", shared_and_lossless},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> got = generated(c.host_names);
        EXPECT_EQ(got, reference::short_names(c.host_names, cp437)) << c.what;
        EXPECT_TRUE(all_distinct_and_given(c.host_names, got)) << c.what;
    }
}

TEST(ShortNames, StemsOfTheirOwnPastAQuarterOfAMillionNamesGiveTheReferenceNames) {
    // From 262,145 names that may need a tail the stems are counted in
    // groups by their hash: names among them that share a stem, and short
    // bases, still get the reference generator's names.
    std::vector<std::string> names = hex_names(270000, ".bin");
    for (std::size_t i = 0; i < 300; ++i) {
        names.push_back(names[i * 877].substr(0, 6) + "shared" + std::to_string(i) + ".bin");
        names.push_back(std::string("qwerty").substr(0, i % 6) + "+." + std::to_string(100 + i));
    }
    const std::vector<std::string> got = generated(names);
    EXPECT_EQ(got, reference::short_names(names, cp437));
    EXPECT_TRUE(all_distinct_and_given(names, got));
}

TEST(ShortNames, TheWorkPerNameStaysBoundedWhenStemsAreShared) {
    // Each basis reaches stems that many others reach too. Every tailed name
    // is tried once when it is given, and a taken name is passed over once
    // in the whole directory; trying again the numbers the other bases
    // took would grow with the square of the directory. Valid names that
    // look like tails keep the set of taken names in play.
    const std::vector<std::string> taken_early = {"LONA~100.TXT", "LON~1000.TXT", "LONAAA~1.TXT"};
    for (const std::size_t variations : {2000u, 8000u}) {
        const std::vector<std::string> names =
            with(taken_early, shared_prefixes("ABCDEFGHIJKLMNOPQRSTUVWXYZ", variations, 21));
        const std::size_t tried = dos::host::tail_candidates_tried(names, cp437);
        EXPECT_LE(tried, 2 * names.size()) << names.size() << " names";
        EXPECT_GE(tried, names.size() - taken_early.size()) << names.size() << " names";
        EXPECT_TRUE(all_distinct_and_given(names, generated(names))) << names.size() << " names";
    }
}

TEST(ShortNames, NamesPastTheLastTailAreCountedInBaseThirtySix) {
    // A million and more names of one basis: past A~999999 the names go on
    // as A00000~1 to A00000~9, A00001~1, ... and none is left out.
    std::vector<std::string> names;
    for (int i = 0; i < 1000050; ++i) {
        names.push_back("abcdefgh" + std::to_string(i) + ".txt");
    }
    names.push_back("A00001~1.TXT"); // a valid name that takes one of them
    const std::vector<std::string> got = generated(names);
    EXPECT_EQ(got[999998], "A~999999.TXT");
    EXPECT_EQ(got[999999], "A00000~1.TXT");
    EXPECT_EQ(got[1000007], "A00000~9.TXT");
    EXPECT_EQ(got[1000008], "A00001~2.TXT");
    EXPECT_EQ(got[1000016], "A00002~1.TXT");
    EXPECT_EQ(got[1000049], "A00005~7.TXT");
    EXPECT_EQ(got.back(), "A00001~1.TXT");
    EXPECT_TRUE(all_distinct_and_given(names, got));
}

} // namespace
