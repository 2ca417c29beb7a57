// drivelist over FAT12, FAT16 and FAT32 disk images made by mkfs.fat and
// mtools: the ordinary files as mtools shows them, an MBR disk, and images
// that are damaged.
#include "tests/e2e/fat_tools.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using namespace fat_tools;

// The lowest byte comes first, as FAT stores its numbers: 0x00000102 gives the bytes 02 01 00 00.
std::string le32(uint32_t v) {
    std::string b(4, '\0');
    for (int i = 0; i < 4; ++i) {
        b[static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
    }
    return b;
}

// drivelist with only DOS_DRIVE_A set, typing input; its output without the
// failure point line of the report. Its standard error must be err.
std::string run_drivelist(const std::string& input, const std::string& drive_a,
                          const std::string& cwd, const std::string& err = "") {
    e2e::ProcessOptions options;
    options.input = input;
    options.cwd = cwd;
    // The loop starts at B because A gets its value through env below. Clearing the other letters
    // keeps settings in the caller's environment from adding drives or lines on standard error.
    for (char letter = 'B'; letter <= 'Z'; ++letter) {
        options.unset.push_back(std::string("DOS_DRIVE_") + letter);
    }
    // Here A is cleared too, so no inherited current directory moves the listing away from the
    // image's root.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        options.unset.push_back(std::string("DOS_CWD_") + letter);
    }
    options.env = {{"DOS_DRIVE_A", drive_a}};
    const e2e::ProcessResult result = e2e::run_process(DRIVELIST_PATH, options);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.err, err);
    return e2e::without_pc_line(result.out);
}

// One number is typed and then the input ends, so a second prompt and the end-of-input report
// follow the listing. Empty lines stand for a drive that lists nothing; the blank line after the
// listing remains.
std::string listing_session(const std::string& typed, const std::string& lines) {
    return prompt + typed + "\r\n" + lines + "\r\n" + prompt + "\r\n" + end_of_input_report;
}

// The search probe's matches on drive A.
std::string run_probe(const std::string& drive_a) {
    e2e::ProcessOptions options;
    options.wrapper = {std::string(TEST_PROGRAMS_DIR) + "/search_probe"};
    options.env = {{"DOS_DRIVE_A", drive_a}};
    // With the wrapper set, the drive number stands where the program's path otherwise goes; 1 is
    // drive A.
    const e2e::ProcessResult result = e2e::run_process("1", options);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.exit_status, 0);
    return result.out;
}

class DrivesFat : public ::testing::Test {
  protected:
    void SetUp() override {
        e2e::require_tools({"mkfs.fat", "mcopy", "mattrib", "mmd", "mlabel", "mdel", "mdir"});
        // Five bytes, so every file copied from it shows the size 5 in the probe's output.
        dir.write_file("five", "12345");
    }

    void copy(const std::string& image, const std::string& name) {
        tool({"mcopy", "-i", image, dir.path() + "/five", "::" + name});
    }

    // The root in a known order: the label, then files and a directory of
    // every kind, a deleted entry among them, long names with their own
    // long-name entries.
    void fill(const std::string& image) {
        tool({"mlabel", "-i", image, "::TESTVOL"});
        copy(image, "LETTER.TXT");
        copy(image, "longfilename1.txt");
        copy(image, "READONLY.TXT");
        tool({"mattrib", "-i", image, "+r", "::READONLY.TXT"});
        copy(image, "HIDDEN.TXT");
        tool({"mattrib", "-i", image, "+h", "::HIDDEN.TXT"});
        copy(image, "GONE.TXT");
        tool({"mmd", "-i", image, "::SUBDIR"});
        copy(image, "SYSTEM.SYS");
        tool({"mattrib", "-i", image, "+s", "::SYSTEM.SYS"});
        copy(image, "index.html");
        copy(image, "README");
        // Deleted only after every other entry is made, so that no later one can take its slot and
        // the deleted entry stays in the middle of the root.
        tool({"mdel", "-i", image, "::GONE.TXT"});
    }

    e2e::TempDir dir;
};

// The label, the hidden and system files, the directory and the deleted entry are absent, while
// the read-only file stays. The long name index.html appears under its short name, with the
// extension cut to three letters.
const std::string filled_lines = "LETTER   TXT\r\n"
                                 "LONGFI~1 TXT\r\n"
                                 "READONLY TXT\r\n"
                                 "INDEX~1  HTM\r\n"
                                 "README      \r\n";
// Each line holds the drive number, the 11 name bytes, the attribute in hexadecimal and the size.
// 21 is the archive bit 20 plus the read-only bit 01.
const std::string filled_found = "1 LETTER  TXT 20 5\n"
                                 "1 LONGFI~1TXT 20 5\n"
                                 "1 READONLYTXT 21 5\n"
                                 "1 INDEX~1 HTM 20 5\n"
                                 "1 README      20 5\n"
                                 "end\n";

TEST_F(DrivesFat, EachFatTypeListsItsOrdinaryFilesAsMtoolsShowsThem) {
    // The first argument is the size in KiB. For FAT32, one sector per cluster turns 40000 KiB
    // into nearly 80000 clusters, above the 65525 that FAT32 needs.
    const struct {
        const char* name;
        std::vector<std::string> mkfs;
    } types[] = {
        {"fat12.img", {"1440", "-F", "12"}},
        {"fat16.img", {"20000", "-F", "16"}},
        {"fat32.img", {"40000", "-F", "32", "-s", "1"}},
    };
    for (const auto& t : types) {
        const std::string image = make_image(dir.path(), t.name, t.mkfs);
        fill(image);
        // mtools must agree with the expected text first, so a mismatch further down points at
        // drivelist and not at how the image was made.
        ASSERT_EQ(mdir_listing(image), filled_lines) << t.name;
        // Taken once mtools has finished writing, to show at the end that neither program altered
        // the image.
        const std::string before = read_bytes(image);
        ASSERT_EQ(chmod(image.c_str(), 0444), 0);
        EXPECT_EQ(run_probe(image), filled_found) << t.name;
        EXPECT_EQ(run_drivelist("1\n", image, dir.path()), listing_session("1", filled_lines))
            << t.name;
        EXPECT_EQ(read_bytes(image), before) << t.name << " was changed";
    }
}

TEST_F(DrivesFat, AnMbrDiskUsesItsFirstFatPartition) {
    e2e::require_tools({"sfdisk"});
    // A skip or fatal failure raised inside a called function leaves only that function, so the
    // test body has to return by itself.
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    const std::string image = dir.path() + "/disk.img";
    { std::ofstream(image, std::ios::binary).seekp(24 * 1024 * 1024 - 1).put('\0'); }
    // The first partition is of a Linux type and must be passed over; the FAT16 one is second, at
    // sector 10240.
    tool({"sfdisk", "--no-reread", "--no-tell-kernel", "-q", image},
         "label: dos\nstart=2048, size=8192, type=83\nstart=10240, size=20480, type=6\n");
    // The two 10240s differ in unit: the offset counts 512-byte sectors, the last argument KiB.
    // 10240 KiB are the 20480 sectors of the partition.
    tool({"mkfs.fat", "--invariant", "--offset", "10240", "-F", "16", image, "10240"});
    // mtools takes the volume's start after @@ in bytes, here 5242880.
    const std::string volume = image + "@@" + std::to_string(10240 * 512);
    copy(volume, "PART.TXT");
    copy(volume, "longfilename2.txt");
    EXPECT_EQ(run_probe(image), "1 PART    TXT 20 5\n1 LONGFI~1TXT 20 5\nend\n");
    EXPECT_EQ(run_drivelist("1\n", image, dir.path()),
              listing_session("1", "PART     TXT\r\nLONGFI~1 TXT\r\n"));
}

TEST_F(DrivesFat, ARootChainThatLoopsEndsWhereItLoops) {
    const std::string image = make_image(dir.path(), "loop.img", {"40000", "-F", "32", "-s", "1"});
    // 20 files fill more than one 512-byte cluster; one mcopy copies them
    // in the order given.
    std::string lines, found;
    std::vector<std::string> words = {"mcopy", "-i", image};
    // These names need no long-name entries, so each file takes one 32-byte entry: 20 make 640
    // bytes, past the 16 entries of a cluster.
    for (int i = 10; i < 30; ++i) {
        const std::string name = "FILE" + std::to_string(i) + ".TXT";
        dir.write_file("many/" + name, "12345");
        words.push_back(dir.path() + "/many/" + name);
        lines += "FILE" + std::to_string(i) + "   TXT\r\n";
        found += "1 FILE" + std::to_string(i) + "  TXT 20 5\n";
    }
    words.push_back("::");
    tool(words);
    const std::string boot = read_bytes(image, 0, 512);
    // Byte offset of the first FAT: reserved sectors times bytes per sector. 32 reserved sectors
    // of 512 bytes would give 16384.
    const uint64_t fat = le(boot, 14, 2) * uint64_t{le(boot, 11, 2)};
    const auto root = static_cast<uint32_t>(le(boot, 44, 4));
    const std::string fat_bytes = read_bytes(image, fat, 4 * 1024);
    // A FAT32 entry uses only its low 28 bits, so the top four are masked off.
    const auto second = static_cast<uint32_t>(le(fat_bytes, 4 * root, 4) & 0x0FFFFFFF);
    // Values below 2 name no data cluster, and those from 0x0FFFFFF8 up end a chain; either would
    // leave no second cluster to loop from.
    ASSERT_GE(second, 2u);
    ASSERT_LT(second, 0x0FFFFFF8u) << "the root fits one cluster";
    write_bytes_at(image, fat + 4 * second, le32(root)); // back to the first
    // The chain now runs root, second, root. Each file must still appear exactly once, and both
    // programs must come to an end.
    EXPECT_EQ(run_probe(image), found + "end\n");
    EXPECT_EQ(run_drivelist("1\n", image, dir.path()), listing_session("1", lines));
}

TEST_F(DrivesFat, DamagedImagesListNothing) {
    const std::string image = make_image(dir.path(), "cut.img", {"20000", "-F", "16"});
    fill(image);
    const std::string whole = read_bytes(image);
    const std::string truncated = "truncated image: the FAT volume runs past the end of the file";
    const std::string not_fat =
        "not a disk image, CD image, container or archive that drivelist reads";
    // Offset 21 holds the media byte and offset 11 the bytes per sector. The explicit lengths in
    // replace matter, since a literal of zero bytes would otherwise count as empty.
    const struct {
        const char* what;
        std::string bytes;
        std::string reason;
    } cases[] = {
        {"truncated", whole.substr(0, whole.size() / 2), truncated},
        {"boot sector only", whole.substr(0, 512), truncated},
        {"media byte 00h", std::string(whole).replace(21, 1, "\0", 1), not_fat},
        {"empty", "", "too short for a disk image: less than one 512-byte sector"},
        {"zero bytes per sector", std::string(whole).replace(11, 2, "\0\0", 2), not_fat},
    };
    for (const auto& c : cases) {
        const std::string damaged = dir.path() + "/damaged.img";
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before either program opens it.
        std::ofstream(damaged, std::ios::binary | std::ios::trunc) << c.bytes;
        EXPECT_EQ(run_probe(damaged), "end\n") << c.what;
        EXPECT_EQ(run_drivelist("1\n", damaged, dir.path(),
                                "drivelist: DOS_DRIVE_A=" + damaged + ": " + c.reason + "\n"),
                  listing_session("1", ""))
            << c.what;
    }
}

TEST_F(DrivesFat, DriveNumbersReachTheirDrives) {
    const std::string image = make_image(dir.path(), "a.img", {"1440", "-F", "12"});
    copy(image, "ON_A.TXT");
    dir.write_file("cwd/ON_C.TXT");
    const std::string a = "ON_A     TXT\r\n", c = "ON_C     TXT\r\n";
    // With DOS_DRIVE_C unset, C is the working directory, and 0 reaches it as the default drive. 2
    // is B, which has no setting and lists nothing.
    EXPECT_EQ(run_drivelist("1\n2\n0\n3\n", image, dir.path() + "/cwd"),
              prompt + "1\r\n" + a + "\r\n" + prompt + "2\r\n\r\n" + prompt + "0\r\n" + c + "\r\n" +
                  prompt + "3\r\n" + c + "\r\n" + prompt + "\r\n" + end_of_input_report);
}

} // namespace
