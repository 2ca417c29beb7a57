// drivelist over CHD images made by chdman: CD CHDs from ISOs of each level
// and from cue sheets (raw mode 1 and mode 2 data tracks beside an audio
// track, a pregap in the file or not), with each CD codec, list every
// directory as isoinfo shows the source ISO; hard-disk CHDs of a bare FAT16
// volume and an MBR disk holding FAT32, with each codec, list as mdir lists
// the raw image; a child lists with its parent beside it and gives one line
// without it; loops of parents and damaged files give their line.
#include "tests/e2e/drives/cd_tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace fat_tools;
using namespace cd_tools;

constexpr uint64_t sector = 512;

// chdman's -c words: each codec alone, none, and chdman's default (no -c).
const std::vector<std::string> cd_codecs = {"cdlz", "cdzl", "cdfl", "none", ""};
const std::vector<std::string> hd_codecs = {"lzma", "zlib", "huff", "flac", "none", ""};

// The library a chdman codec word needs ("" for none), by the library's
// codec name; chdman's default needs lzma and flac both. A build has the
// libraries CHD_LIBRARY_CODECS names, between spaces (a cross build may
// have none).
std::string library_missing(const std::string& codec) {
    const std::string built = CHD_LIBRARY_CODECS;
    const auto has = [&](const char* name) {
        return (" " + built + " ").find(std::string(" ") + name + " ") != std::string::npos;
    };
    if ((codec == "lzma" || codec == "cdlz" || codec.empty()) && !has("lzma")) {
        return "lzma";
    }
    if ((codec == "flac" || codec == "cdfl" || codec.empty()) && !has("flac")) {
        return "flac";
    }
    return "";
}

std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (const char c : bytes) {
        text += digits[static_cast<uint8_t>(c) >> 4];
        text += digits[static_cast<uint8_t>(c) & 15];
    }
    return text;
}

class DrivesChd : public ::testing::Test {
  protected:
    void SetUp() override {
        e2e::require_tools(
            {"chdman", "genisoimage", "isoinfo", "mkfs.fat", "mcopy", "mmd", "mdir", "sfdisk"});
        if (HasFailure() || IsSkipped()) {
            return;
        }
        for (const char* f : {"README.TXT", "a long file name.text", "x.y.z", "lower.txt",
                              "SUB/IN.TXT", "SUB/INNER/DEEP.DAT", "longdirectoryname/file.txt"}) {
            dir.write_file(std::string("tree/") + f, "data");
        }
        // Records over many sectors, so over several hunks of 8 frames.
        for (int i = 0; i < 1500; ++i) {
            dir.write_file("tree/MANY/FILE" + std::to_string(10000 + i) + ".DAT", "");
        }
        dir.write_file("five", "12345");
        dir.write_file("big", std::string(70000, 'b') + "end");
    }

    std::string chdman(const std::string& command, const std::string& input,
                       const std::string& name, const std::string& codec,
                       const std::vector<std::string>& more = {}) {
        std::string out = dir.path() + "/" + name;
        std::vector<std::string> words = {"chdman", command, "-f", "-i", input, "-o", out};
        if (!codec.empty()) {
            words.insert(words.end(), {"-c", codec});
        }
        words.insert(words.end(), more.begin(), more.end());
        tool(words);
        return out;
    }

    Outcome list(const std::string& image, const std::string& cwd = "") {
        return run_drivelist("1\n", {{"DOS_DRIVE_A", image}, {"DOS_CWD_A", cwd}}, dir.path());
    }

    // Every directory of iso (as isoinfo shows it) lists alike from chd.
    void expect_lists_as_iso(const std::string& chd, const std::string& iso,
                             const std::string& what) {
        const auto directories = isoinfo_directories(iso);
        ASSERT_GE(directories.size(), 5U) << what;
        for (const auto& [directory, records] : directories) {
            std::string cwd = directory.substr(0, directory.size() - 1);
            std::replace(cwd.begin(), cwd.end(), '/', '\\');
            const Outcome run = list(chd, cwd);
            EXPECT_EQ(run.out, session({{"1", listing_of(records)}})) << what << " " << cwd;
            EXPECT_EQ(run.err, "") << what << " " << cwd;
        }
    }

    // Files in the root (entries over several 4 KiB hunks) and in SUBDIR.
    void fill(const std::string& volume) {
        tool({"mmd", "-i", volume, "::SUBDIR"});
        for (const char* name : {"PART.TXT", "longfilename2.txt", "SUBDIR/IN_SUB.TXT",
                                 "SUBDIR/another long name.dat", "README"}) {
            tool({"mcopy", "-i", volume, dir.path() + "/five", std::string("::") + name});
        }
        tool({"mcopy", "-i", volume, dir.path() + "/big", "::SUBDIR/BIG.DAT"});
        std::vector<std::string> words = {"mcopy", "-i", volume};
        for (int i = 0; i < 150; ++i) {
            const std::string name = dir.path() + "/many/long name " + std::to_string(i) + ".txt";
            dir.write_file(name.substr(dir.path().size() + 1), std::string(600 + i, 'm'));
            words.push_back(name);
        }
        words.emplace_back("::");
        tool(words);
    }

    std::string bare_fat16(const std::string& name = "fat16.img") {
        std::string image = make_image(dir.path(), name, {"20480", "-F", "16"});
        fill(image);
        return image;
    }

    std::pair<std::string, std::string> mbr_fat32() {
        const std::string image = dir.path() + "/mbr.img";
        make_sparse(image, 48 * 1024 * 1024);
        tool({"sfdisk", "--no-reread", "--no-tell-kernel", "-q", image},
             "label: dos\nstart=2048, size=88064, type=c\n");
        tool(
            {"mkfs.fat", "--invariant", "--offset", "2048", "-F", "32", "-s", "1", image, "44032"});
        const std::string volume = image + "@@" + std::to_string(2048 * sector);
        fill(volume);
        return {image, volume};
    }

    void expect_lists_as_mdir(const std::string& chd, const std::string& volume,
                              const std::string& what) {
        const std::string root = mdir_listing(volume), sub = mdir_listing(volume, "/SUBDIR");
        ASSERT_EQ(root.substr(0, 42), "PART     TXT\r\nLONGFI~1 TXT\r\nREADME      \r\n");
        ASSERT_EQ(sub, "IN_SUB   TXT\r\nANOTHE~1 DAT\r\nBIG      DAT\r\n");
        Outcome run = list(chd);
        EXPECT_EQ(run.out, session({{"1", root}})) << what;
        EXPECT_EQ(run.err, "") << what;
        run = list(chd, "\\SUBDIR");
        EXPECT_EQ(run.out, session({{"1", sub}})) << what;
        EXPECT_EQ(run.err, "") << what;
    }

    std::string line_for(const std::string& image, const std::string& reason) {
        return "drivelist: DOS_DRIVE_A=" + image + ": " + reason + "\n";
    }

    // True, when the build lacks the library the codec needs, after
    // checking that the CHD gives the line that says so and no drive.
    bool expect_refused_without_library(const std::string& chd, const std::string& codec) {
        const std::string missing = library_missing(codec);
        if (missing.empty()) {
            return false;
        }
        const Outcome run = list(chd);
        EXPECT_EQ(run.out, run_drivelist("1\n", {}, dir.path()).out) << codec;
        EXPECT_EQ(run.err, line_for(chd, "this build reads no " + missing + " hunks")) << codec;
        return true;
    }

    std::string iso_of_tree(const std::string& name, const std::string& level) {
        std::string iso = dir.path() + "/" + name;
        tool({"genisoimage", "-iso-level", level, "-quiet", "-o", iso, dir.path() + "/tree"});
        return iso;
    }

    e2e::TempDir dir;
};

TEST_F(DrivesChd, CdChdsOfIsosOfEachLevelListEveryDirectoryAsTheIso) {
    if (HasFailure() || IsSkipped()) {
        return;
    }
    for (const char* level : {"1", "2", "3"}) {
        const std::string iso = iso_of_tree("level.iso", level);
        for (const std::string& codec : cd_codecs) {
            const std::string chd = chdman("createcd", iso, "disc.chd", codec);
            if (!expect_refused_without_library(chd, codec)) {
                expect_lists_as_iso(chd, iso, std::string("level ") + level + " " + codec);
            }
        }
    }
}

// Track 1 audio (a tone, so that cdfl has samples to code), then the data
// track: raw mode 1 or mode 2 sectors in a file of their own, or mode 2
// sectors of 2336 bytes after a pregap kept in the same file.
TEST_F(DrivesChd, CdChdsOfCueSheetsReadTheirDataTrackBesideAnAudioTrack) {
    if (HasFailure() || IsSkipped()) {
        return;
    }
    const std::string& d = dir.path();
    const std::string iso = iso_of_tree("level2.iso", "2");
    const std::string bytes = read_bytes(iso);
    std::string tone;
    for (int i = 0; i < 300 * 2352 / 2; ++i) {
        const auto sample = static_cast<uint16_t>((i * 97) % 4000);
        tone += static_cast<char>(sample & 0xFF);
        tone += static_cast<char>(sample >> 8);
    }
    write_file(d + "/audio.bin", tone);
    write_file(d + "/mode1.bin", raw_sectors(bytes, RawKind::mode1_2352));
    write_file(d + "/mode2.bin", raw_sectors(bytes, RawKind::mode2_2352));
    write_file(d + "/disc.bin", tone.substr(0, 150 * 2352) + std::string(150 * 2336, '\0') +
                                    raw_sectors(bytes, RawKind::mode2_2336));
    const std::string audio_first = "FILE \"audio.bin\" BINARY\n"
                                    "  TRACK 01 AUDIO\n"
                                    "    INDEX 01 00:00:00\n";
    write_file(d + "/mode1.cue", audio_first + "FILE \"mode1.bin\" BINARY\n"
                                               "  TRACK 02 MODE1/2352\n"
                                               "    INDEX 01 00:00:00\n");
    write_file(d + "/mode2.cue", audio_first + "FILE \"mode2.bin\" BINARY\n"
                                               "  TRACK 02 MODE2/2352\n"
                                               "    PREGAP 00:02:00\n"
                                               "    INDEX 01 00:00:00\n");
    write_file(d + "/disc.cue", "FILE \"disc.bin\" BINARY\n"
                                "  TRACK 01 AUDIO\n"
                                "    INDEX 01 00:00:00\n"
                                "  TRACK 02 MODE2/2336\n"
                                "    INDEX 00 00:02:00\n"
                                "    INDEX 01 00:04:00\n");
    for (const char* cue : {"mode1.cue", "mode2.cue", "disc.cue"}) {
        for (const std::string& codec : cd_codecs) {
            const std::string chd = chdman("createcd", d + "/" + cue, "disc.chd", codec);
            if (!expect_refused_without_library(chd, codec)) {
                expect_lists_as_iso(chd, iso, std::string(cue) + " " + codec);
            }
        }
    }
}

TEST_F(DrivesChd, HardDiskChdsListAsMdirListsTheRawImage) {
    if (HasFailure() || IsSkipped()) {
        return;
    }
    const std::string fat16 = bare_fat16();
    const auto [mbr, volume] = mbr_fat32();
    for (const std::string& codec : hd_codecs) {
        const std::string bare = chdman("createhd", fat16, "fat16.chd", codec);
        if (!expect_refused_without_library(bare, codec)) {
            expect_lists_as_mdir(bare, fat16, "FAT16 " + codec);
            expect_lists_as_mdir(chdman("createhd", mbr, "mbr.chd", codec), volume, "MBR " + codec);
        }
    }
}

// A DOS 1.x floppy (160 KiB, media FEh) with its boot sector cleared lists
// from its CHD as the image with its boot sector does.
TEST_F(DrivesChd, AHardDiskChdOfADos1FloppyListsAsTheFloppy) {
    if (HasFailure() || IsSkipped()) {
        return;
    }
    const std::string image = make_image(dir.path(), "dos1.img",
                                         {"160", "-F", "12", "-S", "512", "-R", "1", "-f", "2",
                                          "-M", "0xFE", "-s", "1", "-r", "64"});
    for (const char* name : {"COMMAND.COM", "a long file name.txt", "README"}) {
        tool({"mcopy", "-i", image, dir.path() + "/five", std::string("::") + name});
    }
    const std::string lines = mdir_listing(image);
    ASSERT_EQ(lines, "COMMAND  COM\r\nALONGF~1 TXT\r\nREADME      \r\n");
    write_bytes_at(image, 0, std::string(512, '\0'));
    for (const std::string& codec : hd_codecs) {
        const std::string chd = chdman("createhd", image, "dos1.chd", codec, {"-chs", "40,1,8"});
        if (expect_refused_without_library(chd, codec)) {
            continue;
        }
        const Outcome run = list(chd);
        EXPECT_EQ(run.out, session({{"1", lines}})) << codec;
        EXPECT_EQ(run.err, "") << codec;
    }
}

// A child made against its parent lists with the parent beside it, under
// any name ending in .chd in either case; without it, one line naming the
// parent's SHA-1; a CHD that is its own parent, or two that are each
// other's, a line for the loop.
TEST_F(DrivesChd, AChildListsWithItsParentBesideItAndGivesOneLineWithout) {
    if (HasFailure() || IsSkipped()) {
        return;
    }
    const std::string base = bare_fat16("base.img");
    const std::string changed = dir.path() + "/changed.img";
    tool({"cp", base, changed});
    tool({"mcopy", "-i", changed, dir.path() + "/five", "::ADDED.TXT"});
    const std::string parent = chdman("createhd", base, "Parent.CHD", "zlib");
    const std::string child = chdman("createhd", changed, "child.chd", "zlib", {"-op", parent});
    const std::string parent_sha1 = read_bytes(parent, 84, 20);
    ASSERT_EQ(read_bytes(child, 104, 20), parent_sha1);
    ASSERT_NE(mdir_listing(changed), mdir_listing(base));
    expect_lists_as_mdir(child, changed, "child");

    tool({"mv", parent, dir.path() + "/elsewhere"});
    const std::string no_drive = run_drivelist("1\n", {}, dir.path()).out;
    Outcome run = list(child);
    EXPECT_EQ(run.out, no_drive);
    EXPECT_EQ(run.err, line_for(child, "no parent CHD beside it with SHA-1 " + hex(parent_sha1)));

    // Parent.CHD again, naming as its parent the child, whose parent it is.
    std::string looped = read_bytes(dir.path() + "/elsewhere");
    looped.replace(104, 20, read_bytes(child, 84, 20));
    write_file(parent, looped);
    run = list(child);
    EXPECT_EQ(run.out, no_drive);
    EXPECT_EQ(run.err,
              line_for(child, "its parent CHD " + parent + ": a loop of CHD parents: SHA-1 " +
                                  hex(read_bytes(child, 84, 20)) + " again"));
    std::string own = read_bytes(dir.path() + "/elsewhere");
    own.replace(104, 20, parent_sha1);
    const std::string self = dir.path() + "/self.chd";
    write_file(self, own);
    run = list(self);
    EXPECT_EQ(run.err,
              line_for(self, "a loop of CHD parents: SHA-1 " + hex(parent_sha1) + " again"));
}

TEST_F(DrivesChd, DamagedChdsGiveTheirLineAndNoDrive) {
    if (HasFailure() || IsSkipped()) {
        return;
    }
    const std::string fat16 = bare_fat16();
    const std::string good = read_bytes(chdman("createhd", fat16, "good.chd", "zlib,huff"));
    const std::string plain = read_bytes(chdman("createhd", fat16, "plain.chd", "none"));
    const uint64_t map = be(good, 40, 8);
    ASSERT_EQ(map + 16 + be(good, map, 4), good.size()) << "the map ends the file";
    const std::string no_drive = run_drivelist("1\n", {}, dir.path()).out;
    const auto with = [](std::string b, std::size_t at, const std::string& bytes) {
        return b.replace(at, bytes.size(), bytes);
    };
    const struct {
        const char* what;
        std::string bytes;
        std::string reason;
    } cases[] = {
        {"version 4", with(good, 12, be_bytes(4, 4)), "CHD version 4: only version 5 is read"},
        {"version 3", with(good, 12, be_bytes(3, 4)), "CHD version 3: only version 5 is read"},
        {"cut in its header", good.substr(0, 100),
         "the CHD header is cut short or of the wrong length"},
        {"cut in its map", good.substr(0, good.size() - 5), "the CHD map lies outside the file"},
        {"map CRC", with(good, map + 10, be_bytes(be(good, map + 10, 2) ^ 1, 2)),
         "the CHD map fails its CRC"},
        {"unknown codec", with(good, 28, "avhu"), "a CHD codec this program does not know: avhu"},
        {"hunks of 0 bytes", with(good, 56, be_bytes(0, 4)),
         "the CHD hunk size is 0 or over 1 MiB"},
        {"hunks over 1 MiB", with(good, 56, be_bytes((1 << 20) + 512, 4)),
         "the CHD hunk size is 0 or over 1 MiB"},
        {"more hunks than a CHD numbers", with(good, 32, be_bytes(uint64_t{1} << 50, 8)),
         "the CHD logical size is more than its hunks can hold"},
        {"map past the end", with(good, 40, be_bytes(good.size() + 10, 8)),
         "the CHD map lies outside the file"},
        {"an uncompressed map's hunk past the end",
         with(plain, be(plain, 40, 8), be_bytes(0x7FFFFFFF, 4)),
         "a CHD hunk lies outside the file"},
    };
    for (const auto& c : cases) {
        const std::string image = dir.path() + "/damaged.chd";
        write_file(image, c.bytes);
        const Outcome run = list(image);
        EXPECT_EQ(run.out, no_drive) << c.what;
        EXPECT_EQ(run.err, line_for(image, c.reason)) << c.what;
    }
}

} // namespace
