// drivelist with a current directory per drive (DOS_CWD_A ... DOS_CWD_Z):
// on images made by mkfs.fat, mmd and mcopy each listing is what mdir shows
// for the same directory; sub-directory chains that loop or leave the
// volume end the listing; on host drives a component is found by its host
// name or by the short name the listing gives it, the component upper-cased
// in the code page.
#include "tests/e2e/fat_tools.h"

#include <algorithm>

namespace {

using namespace fat_tools;

class DrivesCwd : public ::testing::Test {
  protected:
    void SetUp() override { e2e::require_tools({"mkfs.fat", "mcopy", "mattrib", "mmd", "mdir"}); }

    // Copies a 5-byte file to each of the names (paths on the image).
    void copy(const std::string& image, const std::vector<std::string>& names) {
        dir.write_file("five", "12345");
        for (const std::string& name : names) {
            tool({"mcopy", "-i", image, dir.path() + "/five", "::" + name});
        }
    }

    // A tree: files in the root, SUBDIR with many files (more than one
    // cluster of entries, long names among them, a hidden one and a
    // directory), a long-named directory, and A\B\C beside B.
    void fill(const std::string& image) {
        copy(image, {"ROOT.TXT"});
        tool({"mmd", "-i", image, "::SUBDIR", "::SUBDIR/INNER", "::longdirname", "::A", "::A/B",
              "::A/B/C", "::B"});
        std::vector<std::string> in_subdir;
        for (int i = 10; i < 30; ++i) {
            in_subdir.push_back("SUBDIR/" + (i % 3 == 0
                                                 ? "a long file name " + std::to_string(i) + ".text"
                                                 : "FILE" + std::to_string(i) + ".TXT"));
        }
        copy(image, in_subdir);
        copy(image, {"SUBDIR/HIDDEN.TXT", "SUBDIR/INNER/DEEP.TXT", "longdirname/LONG1.TXT",
                     "longdirname/another long file.txt", "A/A1.TXT", "A/B/C/C1.TXT",
                     "A/B/C/C2.DAT", "B/B1.TXT"});
        tool({"mattrib", "-i", image, "+h", "::SUBDIR/HIDDEN.TXT"});
    }

    e2e::TempDir dir;
};

TEST_F(DrivesCwd, EachDirectoryOfAnImageListsAsMdirShowsIt) {
    const struct {
        const char* name;
        std::vector<std::string> mkfs;
    } types[] = {
        {"fat12.img", {"1440", "-F", "12"}},
        {"fat16.img", {"20000", "-F", "16", "-s", "1"}},
        {"fat32.img", {"40000", "-F", "32", "-s", "1"}},
    };
    const struct {
        const char* cwd;
        const char* directory; // as mdir names it
    } cases[] = {
        {"\\SUBDIR", "/SUBDIR"},
        {"subdir/", "/SUBDIR"},
        {"longdirname", "/longdirname"},
        {"LONGDI~1", "/longdirname"},
        {"LongDirName\\", "/longdirname"},
        {"\\A\\B\\C", "/A/B/C"},
        {"a/b/c", "/A/B/C"},
        {"..", "/"},
        {"\\..\\..", "/"},
        {"A\\..\\B", "/B"},
        {"A\\.\\B\\..\\B\\C", "/A/B/C"},
        {"\\..\\SUBDIR\\INNER\\..", "/SUBDIR"},
        {"SUBDIR/INNER", "/SUBDIR/INNER"},
        {"\\", "/"},
        {"", "/"},
    };
    for (const auto& t : types) {
        const std::string image = make_image(dir.path(), t.name, t.mkfs);
        fill(image);
        const std::string subdir = mdir_listing(image, "/SUBDIR");
        ASSERT_EQ(std::count(subdir.begin(), subdir.end(), '\n'), 20) << t.name;
        ASSERT_EQ(mdir_listing(image, "/A/B/C"), "C1       TXT\r\nC2       DAT\r\n");
        for (const auto& c : cases) {
            const Outcome run =
                run_drivelist("1\n", {{"DOS_DRIVE_A", image}, {"DOS_CWD_A", c.cwd}}, dir.path());
            EXPECT_EQ(run.out, session({{"1", mdir_listing(image, c.directory)}}))
                << t.name << " " << c.cwd;
            EXPECT_EQ(run.err, "") << t.name << " " << c.cwd;
        }
    }
}

// The cluster that the root entry named name11 gives, on a FAT16 image.
uint32_t fat16_root_entry_cluster(const std::string& image, const std::string& name11) {
    const std::string boot = read_bytes(image, 0, 512);
    const uint64_t bps = le(boot, 11, 2);
    const uint64_t root = (le(boot, 14, 2) + le(boot, 16, 1) * le(boot, 22, 2)) * bps;
    const std::string entries = read_bytes(image, root, le(boot, 17, 2) * 32);
    for (std::size_t at = 0; at + 32 <= entries.size(); at += 32) {
        if (entries.compare(at, 11, name11) == 0) {
            return static_cast<uint32_t>(le(entries, at + 26, 2));
        }
    }
    ADD_FAILURE() << name11 << " not in the root";
    return 0;
}

TEST_F(DrivesCwd, AnImageDirectoryOfCodePageBytesIsFoundByItsCharacters) {
    // A directory whose short name holds E (90h in 437 and 850) and no
    // long name: its bytes are written over those of CAFEDIR.
    const std::string image = make_image(dir.path(), "cafe.img", {"1440", "-F", "12"});
    tool({"mmd", "-i", image, "::CAFEDIR"});
    copy(image, {"CAFEDIR/INSIDE.TXT"});
    const uint64_t root = 19 * 512; // after the boot sector and two FATs of 9 sectors
    ASSERT_EQ(read_bytes(image, root, 11), "CAFEDIR    ");
    write_bytes_at(image, root, "CAF\x90       ");
    const std::string inside = session({{"1", "INSIDE   TXT\r\n"}});
    for (const char* codepage : {"437", "850"}) {
        for (const char* cwd : {"CAF\xC3\x89", "\\caf\xC3\xA9\\"}) {
            const Outcome run = run_drivelist(
                "1\n", {{"DOS_DRIVE_A", image}, {"DOS_CWD_A", cwd}, {"DOS_CODEPAGE", codepage}},
                dir.path());
            EXPECT_EQ(run.out, inside) << cwd << " under " << codepage;
            EXPECT_EQ(run.err, "") << cwd << " under " << codepage;
        }
    }
    // A character the code page does not hold names no entry.
    const Outcome run = run_drivelist(
        "1\n", {{"DOS_DRIVE_A", image}, {"DOS_CWD_A", "CAF\xE2\x82\xAC"}}, dir.path());
    EXPECT_EQ(run.out, session({{"1", ""}}));
    // Standard error shows each byte from 80h as "?".
    EXPECT_EQ(run.err, "drivelist: DOS_CWD_A=CAF???: no directory CAF??? in \\\n");
}

TEST_F(DrivesCwd, ASubDirectoryChainThatLoopsOrLeavesTheVolumeEndsTheListing) {
    const std::string image = make_image(dir.path(), "chain.img", {"20000", "-F", "16", "-s", "1"});
    tool({"mmd", "-i", image, "::SUBDIR"});
    std::vector<std::string> names;
    std::string all, first_cluster;
    for (int i = 10; i < 30; ++i) {
        names.push_back("SUBDIR/FILE" + std::to_string(i) + ".TXT");
        const std::string line = "FILE" + std::to_string(i) + "   TXT\r\n";
        all += line;
        // A 512-byte cluster holds 16 entries: ".", ".." and 14 files.
        if (i < 24) {
            first_cluster += line;
        }
    }
    copy(image, names);
    ASSERT_EQ(mdir_listing(image, "/SUBDIR"), all);
    const std::string boot = read_bytes(image, 0, 512);
    const uint64_t fat = le(boot, 14, 2) * le(boot, 11, 2);
    const uint32_t first = fat16_root_entry_cluster(image, "SUBDIR     ");
    const auto second = static_cast<uint32_t>(le(read_bytes(image, fat + 2 * first, 2), 0, 2));
    ASSERT_GE(second, 2u);
    ASSERT_LT(second, 0xFFF8u) << "the directory fits one cluster";
    const std::map<std::string, std::string> settings = {{"DOS_DRIVE_A", image},
                                                         {"DOS_CWD_A", "SUBDIR"}};

    write_bytes_at(image, fat + 2 * second, le_bytes(first, 2)); // back to the first
    Outcome run = run_drivelist("1\n", settings, dir.path());
    EXPECT_EQ(run.out, session({{"1", all}}));
    EXPECT_EQ(run.err, "");

    write_bytes_at(image, fat + 2 * first, le_bytes(0xFFF0, 2)); // past the last cluster
    run = run_drivelist("1\n", settings, dir.path());
    EXPECT_EQ(run.out, session({{"1", first_cluster}}));
    EXPECT_EQ(run.err, "");
}

TEST(DrivesCwdHost, ADirectoryIsFoundByItsHostNameOrTheShortNameTheListingGivesIt) {
    e2e::TempDir c;
    c.write_file("TOP.TXT");
    for (const char* name : {"longdirectoryname", "longdirother"}) {
        for (const char* file : {"README", "a long file name.txt", "SHORT.TXT"}) {
            c.write_file(std::string(name) + "/" + file);
        }
        c.write_file(std::string(name) + "/" + std::string(name) + ".only");
    }
    // A file of each directory's own, whatever order the host lists them in.
    c.write_file("longdirectoryname/ONE.TXT");
    c.write_file("longdirother/TWO.TXT");
    c.write_file("SHORT/INNER.TXT");
    // The listing gives ~1 to whichever long name comes first.
    const std::vector<std::string> order = e2e::host_order(c.path());
    const bool long_first = std::find(order.begin(), order.end(), "longdirectoryname") <
                            std::find(order.begin(), order.end(), "longdirother");
    const std::string first = long_first ? "longdirectoryname" : "longdirother";
    const std::string second = long_first ? "longdirother" : "longdirectoryname";

    // Each directory as a drive of its own: the listing to expect.
    const auto listing_of = [&c](const std::string& sub) {
        const Outcome run = run_drivelist("3\n", {{"DOS_DRIVE_C", c.path() + "/" + sub}}, c.path());
        EXPECT_EQ(run.err, "");
        return run.out;
    };
    const std::string of_first = listing_of(first), of_second = listing_of(second);
    ASSERT_NE(of_first, of_second);
    ASSERT_NE(of_first.find("README      \r\n"), std::string::npos);
    const struct {
        std::string cwd;
        std::string expected;
    } cases[] = {
        {"longdirectoryname", listing_of("longdirectoryname")},
        {"\\LongDirOther\\", listing_of("longdirother")},
        {"LONGDI~1", of_first},
        {"longdi~2", of_second},
        {"SHORT\\..\\LONGDI~2\\.", of_second},
        {"\\..\\short", listing_of("SHORT")},
    };
    for (const auto& k : cases) {
        const Outcome set =
            run_drivelist("3\n", {{"DOS_DRIVE_C", c.path()}, {"DOS_CWD_C", k.cwd}}, "/");
        EXPECT_EQ(set.out, k.expected) << k.cwd;
        EXPECT_EQ(set.err, "") << k.cwd;
        // The process's own directory as drive C, through drive number 0.
        const Outcome here = run_drivelist("0\n", {{"DOS_CWD_C", k.cwd}}, c.path());
        std::string expected0 = k.expected;
        expected0.replace(expected0.find("3\r\n"), 1, "0");
        EXPECT_EQ(here.out, expected0) << k.cwd;
    }
}

TEST(DrivesCwdHost, AComponentIsUpperCasedInTheCodePageBeforeItMeetsAShortName) {
    e2e::TempDir c;
    for (const char* sub : {"Caf\xC3\xA9", "na\xC3\xAFve", "_xyz"}) {
        c.write_file(std::string(sub) + "/IN_" + std::to_string(std::string(sub).size()) + ".TXT");
    }
    const auto listing_of = [&c](const std::string& sub) {
        const Outcome run = run_drivelist("3\n", {{"DOS_DRIVE_C", c.path() + "/" + sub}}, c.path());
        EXPECT_EQ(run.err, "");
        return run.out;
    };
    const std::string cafe = listing_of("Caf\xC3\xA9"), naive = listing_of("na\xC3\xAFve");
    const std::string none = session({{"3", ""}});
    ASSERT_NE(cafe, naive);
    const struct {
        const char* code_page;
        std::string cwd;
        std::string expected;
    } cases[] = {
        // CAFÉ is the short name of Café under either code page.
        {"437", "CAF\xC3\x89", cafe},
        {"850", "\\caf\xC3\xA9\\", cafe},
        {"437", "Caf\xC3\x89", cafe},
        // 437 has no Ï: the short name is NAIVE, and NAÏVE cannot be typed.
        {"437", "NAIVE", naive},
        {"437", "NA\xC3\x8FVE", none},
        {"850", "NA\xC3\x8FVE", naive},
        {"850", "na\xC3\xAFVE", naive},
        {"850", "NAIVE", none},
        // A character the code page lacks is no "_" of a short name.
        {"437", "\xE2\x82\xACxyz", none},
        {"437", "_XYZ", listing_of("_xyz")},
    };
    for (const auto& k : cases) {
        const Outcome set = run_drivelist(
            "3\n", {{"DOS_DRIVE_C", c.path()}, {"DOS_CWD_C", k.cwd}, {"DOS_CODEPAGE", k.code_page}},
            "/");
        EXPECT_EQ(set.out, k.expected) << k.code_page << " " << k.cwd;
        // Standard error shows each byte from 80h as "?".
        std::string shown = k.cwd;
        std::replace_if(
            shown.begin(), shown.end(), [](char b) { return (b & 0x80) != 0; }, '?');
        EXPECT_EQ(set.err, k.expected == none ? "drivelist: DOS_CWD_C=" + shown +
                                                    ": no directory " + shown + " in \\\n"
                                              : "")
            << k.code_page << " " << k.cwd;
    }
}

} // namespace
