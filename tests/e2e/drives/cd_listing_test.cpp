// drivelist over CD images made by genisoimage and xorriso: every directory
// lists as isoinfo -l shows it, read as a DOS CD drive reads a disc (the
// 8+3 cut of each identifier, no directories, hidden or associated
// records), through the .iso, raw 2352- and 2336-byte images and cue
// sheets, with DOS_CWD_D into each directory by its identifiers in either
// case or by their 8+3 names.
#include "tests/e2e/drives/cd_tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include <string>
#include <vector>

namespace {

using namespace fat_tools;
using namespace cd_tools;

// The tree is built anew for each test in its own temporary directory. The tests make images of it
// with the real tools and take isoinfo's reading as the expected one.
class CdListing : public ::testing::Test {
  protected:
    void SetUp() override {
        e2e::require_tools({"genisoimage", "xorriso", "isoinfo"});
        // Chosen for the 8+3 cut: long names, several dots, a trailing dot, lower case and no
        // extension. HID.TXT is the one that some images hide.
        const std::vector<std::string> files = {"README.TXT",
                                                "readme",
                                                "a long file name.text",
                                                "x.y.z",
                                                "lower.txt",
                                                "HID.TXT",
                                                "name.with.many.dots",
                                                "UPPERCASEFILENAME.EXTENSION",
                                                "trailing.",
                                                "SUB/IN.TXT",
                                                "SUB/INNER/DEEP.DAT",
                                                "SUB/INNER/DEEPER/LAST.TXT",
                                                "longdirectoryname/file.txt",
                                                "longdirectoryname/second file.dat"};
        for (const std::string& f : files) {
            dir.write_file("tree/" + f, "data");
        }
        // Over many sectors of records; empty files take no sectors.
        for (int i = 0; i < 3000; ++i) {
            // The nine characters before the dot are one too many for DOS: where an image keeps
            // them, FILE10000 to FILE10009 all cut to FILE1000, and each must still get its own
            // line.
            dir.write_file("tree/MANY/FILE" + std::to_string(10000 + i) + ".DAT", "");
        }
    }

    // An ISO of the tree made by words (genisoimage or xorriso ...).
    std::string make_iso(const std::string& name, std::vector<std::string> words) {
        std::string iso = dir.path() + "/" + name;
        // Appended behind the caller's words, because the first of those is the program to run and
        // the tree must follow the options.
        words.insert(words.end(), {"-quiet", "-o", iso, dir.path() + "/tree"});
        tool(words);
        return iso;
    }

    e2e::TempDir dir;
};

// The DOS path of an isoinfo directory ("/SUB/INNER/") in three spellings:
// the identifiers, the same in lower case, their 8+3 names.
std::vector<std::string> spellings(const std::string& directory) {
    // The root "/" has no component, so the loop never runs and all three spellings are empty,
    // which is the setting for the root. "/SUB/INNER/" gives "\SUB\INNER", "sub/inner/" and
    // "\SUB\INNER".
    std::string as_stored;
    std::string lower;
    std::string short_names;
    std::size_t from = 1;
    for (std::size_t slash; (slash = directory.find('/', from)) != std::string::npos;
         from = slash + 1) {
        const std::string component = directory.substr(from, slash - from);
        as_stored += "\\" + component;
        for (const char c : component) {
            lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        // This spelling also has forward slashes, none in front and one at the end, so those forms
        // of a path are tried too.
        lower += "/";
        const std::string name = dos_name(component);
        // Searching back from index 7 keeps the name part without its padding: "SUB" has its last
        // letter at 2 and keeps 3 characters, LONGDIRECTORYNAME keeps LONGDIRE. The extension is
        // dropped, as no directory in the tree has one.
        short_names += "\\" + name.substr(0, name.find_last_not_of(' ', 7) + 1);
    }
    return {as_stored, lower, short_names};
}

TEST_F(CdListing, EveryDirectoryListsAsIsoinfoShowsItThroughEachKindOfImage) {
    const struct {
        const char* name;
        std::vector<std::string> words;
    } images[] = {
        {"level1.iso", {"genisoimage", "-iso-level", "1"}},
        {"level2.iso", {"genisoimage", "-iso-level", "2"}},
        {"level3.iso", {"genisoimage", "-iso-level", "3"}},
        {"long.iso", {"genisoimage", "-l"}},
        {"joliet_rr.iso", {"genisoimage", "-J", "-R", "-hidden", "HID.TXT"}},
        {"xorriso.iso", {"xorriso", "-as", "mkisofs", "-iso-level", "3", "-U"}},
        {"hybrid.iso", {"xorriso", "-as", "mkisofs", "--protective-msdos-label", "-l"}},
    };
    if (HasFailure() || IsSkipped()) {
        return;
    }
    const std::string& d = dir.path();
    for (const auto& image : images) {
        const std::string iso = make_iso(image.name, image.words);
        const auto directories = isoinfo_directories(iso);
        // The root, SUB, INNER, DEEPER, longdirectoryname and MANY.
        ASSERT_GE(directories.size(), 6U) << image.name;
        const auto& root = directories.at("/");
        // Without this check, a -hidden that had no effect would leave the rule for hidden records
        // untested and the test still passing.
        ASSERT_EQ(std::string(image.name) == "joliet_rr.iso",
                  std::any_of(root.begin(), root.end(),
                              [](const ShownRecord& r) { return r.flags == 0x01; }))
            << image.name << ": a hidden record exactly where -hidden made one";
        const std::string bytes = read_bytes(iso);
        write_file(d + "/mode1.bin", raw_sectors(bytes, RawKind::mode1_2352));
        write_file(d + "/mode2.bin", raw_sectors(bytes, RawKind::mode2_2352));
        // Track 1 audio (2 s), then track 2's pregap (2 s) and data, 2336
        // bytes a sector, in one file.
        write_file(d + "/disc.bin", std::string(150 * 2352, '\0') + std::string(150 * 2336, '\0') +
                                        raw_sectors(bytes, RawKind::mode2_2336));
        // Tries a byte order mark, a leading REM, CR LF line ends and a file name whose case
        // differs from mode1.bin on disk.
        write_file(d + "/mode1.cue", "\xEF\xBB\xBFREM made by the test\r\n"
                                     "FILE \"MODE1.BIN\" BINARY\r\n"
                                     "  TRACK 01 MODE1/2352\r\n"
                                     "    INDEX 01 00:00:00\r\n");
        // The file audio.wav is never written: only the data track's file has to exist. PREGAP
        // takes no bytes in mode2.bin, so the data starts at its byte 0.
        write_file(d + "/mode2.CUE", "FILE \"audio.wav\" WAVE\n"
                                     "  TRACK 01 AUDIO\n"
                                     "    INDEX 01 00:00:00\n"
                                     "FILE mode2.bin BINARY\n"
                                     "  TRACK 02 MODE2/2352\n"
                                     "    PREGAP 00:02:00\n"
                                     "    INDEX 01 00:00:00\n");
        // At 75 sectors a second, 00:02:00 is sector 150 and 00:04:00 sector 300. The data starts
        // at 150 * 2352 + 150 * 2336 = 703200; 300 sectors of either one size would give 705600 or
        // 700800, so each track's own sector size must count.
        write_file(d + "/disc.cue", "CATALOG 0000000000000\n"
                                    "FILE \"disc.bin\" BINARY\n"
                                    "  TRACK 01 AUDIO\n"
                                    "    TITLE \"music\"\n"
                                    "    INDEX 01 00:00:00\n"
                                    "  TRACK 02 MODE2/2336\n"
                                    "    FLAGS DCP\n"
                                    "    INDEX 00 00:02:00\n"
                                    "    INDEX 01 00:04:00\n");
        // The name does not end in .cue, so only the content shows that this is a sheet. It also
        // has an unquoted file name and numbers of one digit.
        write_file(d + "/plain.sheet", "TITLE \"a sheet by its first keyword\"\n"
                                       "FILE " +
                                           std::string(image.name) +
                                           " BINARY\n"
                                           "TRACK 1 MODE1/2048\n"
                                           "INDEX 1 0:0:0\n");
        const std::vector<std::string> drives = {iso,
                                                 d + "/mode1.bin",
                                                 d + "/mode2.bin",
                                                 d + "/mode1.cue",
                                                 d + "/mode2.CUE",
                                                 d + "/disc.cue",
                                                 d + "/plain.sheet"};
        // Runs on across drives and directories. Seven drives a directory shift the spelling by
        // one each time (7 % 3 = 1), so any three directories in a row give each drive all three
        // spellings.
        std::size_t turn = 0;
        for (const auto& [directory, records] : directories) {
            const std::string expected = listing_of(records);
            if (directory == "/MANY/") {
                // Guards the expected text itself: a short reading by isoinfo would otherwise pass
                // if drivelist stopped at the same place.
                ASSERT_EQ(std::count(expected.begin(), expected.end(), '\n'), 3000) << image.name;
            }
            for (const std::string& drive : drives) {
                const std::string cwd = spellings(directory)[turn++ % 3];
                const Outcome run =
                    run_drivelist("4\n", {{"DOS_DRIVE_D", drive}, {"DOS_CWD_D", cwd}}, d);
                EXPECT_EQ(run.out, session({{"4", expected}}))
                    << image.name << " " << drive << " " << cwd;
                EXPECT_EQ(run.err, "") << image.name << " " << drive << " " << cwd;
            }
        }
    }
}

// The image as a High Sierra disc: its standard descriptor (the type at
// byte 8, "CDROM" at 9, the root's record at 180) and terminator, and the
// flags of every record of the directories given at byte 24.
std::string high_sierra(const std::string& iso,
                        const std::map<std::string, std::vector<ShownRecord>>& directories) {
    std::string bytes = read_bytes(iso);
    const std::string root = bytes.substr(16 * 2048 + 156, 34);
    std::string descriptor(2048, '\0');
    // The literal is split because a hex escape takes every hex digit after it: "\x01CD" would run
    // on into the C and D.
    descriptor.replace(8, 7,
                       "\x01"
                       "CDROM"
                       "\x01");
    descriptor.replace(180, 34, root);
    std::string terminator(2048, '\0');
    terminator.replace(8, 6,
                       "\xFF"
                       "CDROM");
    bytes.replace(16 * 2048, 2048, descriptor);
    // Overwrites sector 17 whole, so the image must have its terminator there and no further
    // descriptor; the test checks this first.
    bytes.replace(17 * 2048, 2048, terminator);
    for (const auto& [directory, records] : directories) {
        // The first record is the directory's own, so its extent is where the records lie. Offsets
        // come from the untouched file, not from the bytes being changed.
        for (const uint64_t at : record_offsets(iso, records.front().extent)) {
            // The copy must come before the clearing, and each record may be visited only once: a
            // second pass would copy the zero over its flags.
            bytes[at + 24] = bytes[at + 25];
            bytes[at + 25] = '\0';
        }
    }
    return bytes;
}

TEST_F(CdListing, AHighSierraDiscListsAsTheIsoItWasMadeFrom) {
    if (HasFailure() || IsSkipped()) {
        return;
    }
    // With a hidden file on the disc, a reader that took the flags from byte 25 would find zero
    // there and list HID.TXT and the directories as ordinary files.
    const std::string iso =
        make_iso("level2.iso", {"genisoimage", "-iso-level", "2", "-hidden", "HID.TXT"});
    const auto directories = isoinfo_directories(iso);
    ASSERT_EQ(read_bytes(iso, 17 * 2048, 6), "\xFF"
                                             "CD001")
        << "the terminator in sector 17";
    const std::string disc = dir.path() + "/high_sierra.iso";
    write_file(disc, high_sierra(iso, directories));
    std::size_t turn = 0;
    for (const auto& [directory, records] : directories) {
        // The counter gives successive directories different spellings, so all three are used on
        // this disc as well.
        const std::string cwd = spellings(directory)[turn++ % 3];
        const Outcome run =
            run_drivelist("4\n", {{"DOS_DRIVE_D", disc}, {"DOS_CWD_D", cwd}}, dir.path());
        EXPECT_EQ(run.out, session({{"4", listing_of(records)}})) << cwd;
        EXPECT_EQ(run.err, "") << cwd;
    }
}

} // namespace
