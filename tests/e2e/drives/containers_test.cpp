// drivelist over virtual-disk containers made by qemu-img from images made
// by mkfs.fat, mtools and sfdisk: a bare FAT16 volume and an MBR disk with
// a FAT32 partition, each as a fixed and a dynamic VHD and as qcow2 of
// versions 2 and 3, compressed or not, listed exactly as mdir lists the raw
// image; zero clusters of qcow2 version 3 and clusters past the file; the
// containers that are refused, each with its line and the listing of no
// drive.
#include "tests/e2e/fat_tools.h"

#include <string>
#include <vector>

namespace {

using namespace fat_tools;

constexpr uint64_t sector = 512;

struct Conversion {
    const char* what;
    std::vector<std::string> options;
};

const Conversion conversions[] = {
    {"fixed VHD", {"-O", "vpc", "-o", "subformat=fixed"}},
    {"dynamic VHD", {"-O", "vpc", "-o", "subformat=dynamic"}},
    {"qcow2 version 2", {"-O", "qcow2", "-o", "compat=0.10"}},
    {"qcow2 version 3", {"-O", "qcow2", "-o", "compat=1.1"}},
    {"compressed qcow2 version 2", {"-O", "qcow2", "-o", "compat=0.10", "-c"}},
    {"compressed qcow2 version 3", {"-O", "qcow2", "-c"}},
    {"qcow2 of 512-byte clusters", {"-O", "qcow2", "-o", "cluster_size=512"}},
};

// A LUKS-encrypted qcow2 at path. qemu-img times its key derivation by the
// CPU time it measures, and on a loaded machine that measurement can fail
// ("Unable to get accurate CPU usage"): the image is then made again, up to
// ten times, and only the last attempt's failure fails the test.
void make_luks_qcow2(const std::string& path) {
    const std::vector<std::string> words = {"qemu-img",
                                            "create",
                                            "-q",
                                            "-f",
                                            "qcow2",
                                            "--object",
                                            "secret,id=s,data=key",
                                            "-o",
                                            "encrypt.format=luks,encrypt.key-secret=s",
                                            path,
                                            "20M"};
    for (int attempt = 1; attempt < 10; ++attempt) {
        e2e::ProcessOptions options;
        options.env = {{"PATH", e2e::tool_path()}, {"LC_ALL", "C"}};
        options.wrapper.assign(words.begin(), words.end() - 1);
        if (e2e::run_process(words.back(), options).exit_status == 0) {
            return;
        }
    }
    tool(words);
}

class DrivesContainers : public ::testing::Test {
  protected:
    void SetUp() override {
        e2e::require_tools({"mkfs.fat", "mcopy", "mmd", "mdir", "sfdisk", "qemu-img", "qemu-io"});
        if (HasFailure() || IsSkipped()) {
            return;
        }
        dir.write_file("five", "12345");
        dir.write_file("big", std::string(70000, 'b') + "end");
        for (int i = 0; i < 40; ++i) {
            dir.write_file("many/file" + std::to_string(i) + ".txt", std::string(600, 'm'));
        }
    }

    // Files in the root (more than one 512-byte cluster of entries) and in
    // SUBDIR of the volume.
    void fill(const std::string& volume) {
        tool({"mmd", "-i", volume, "::SUBDIR"});
        for (const char* name : {"PART.TXT", "longfilename2.txt", "SUBDIR/IN_SUB.TXT",
                                 "SUBDIR/another long name.dat", "README"}) {
            tool({"mcopy", "-i", volume, dir.path() + "/five", std::string("::") + name});
        }
        tool({"mcopy", "-i", volume, dir.path() + "/big", "::SUBDIR/BIG.DAT"});
        std::vector<std::string> words = {"mcopy", "-i", volume};
        for (int i = 0; i < 40; ++i) {
            words.push_back(dir.path() + "/many/file" + std::to_string(i) + ".txt");
        }
        words.emplace_back("::");
        tool(words);
    }

    std::string bare_fat16() {
        std::string image = make_image(dir.path(), "fat16.img", {"20480", "-F", "16"});
        fill(image);
        return image;
    }

    // The disk, and its volume as mtools names it.
    std::pair<std::string, std::string> mbr_fat32() {
        const std::string image = dir.path() + "/mbr.img";
        make_sparse(image, 48 * 1024 * 1024);
        tool({"sfdisk", "--no-reread", "--no-tell-kernel", "-q", image},
             "label: dos\nstart=2048, size=88064, type=c\n");
        tool(
            {"mkfs.fat", "--invariant", "--offset", "2048", "-F", "32", "-s", "1", image, "44032"});
        const std::string volume = image + "@@" + std::to_string(2048 * sector);
        EXPECT_NE(tool({"minfo", "-i", volume}).find("FAT32"), std::string::npos);
        fill(volume);
        return {image, volume};
    }

    std::string convert(const std::string& raw, const Conversion& c, const std::string& name) {
        std::string out = dir.path() + "/" + name;
        std::vector<std::string> words = {"qemu-img", "convert", "-f", "raw"};
        words.insert(words.end(), c.options.begin(), c.options.end());
        words.push_back(raw);
        words.push_back(out);
        tool(words);
        return out;
    }

    Outcome list(const std::string& image, const std::string& cwd = "") {
        return run_drivelist("1\n", {{"DOS_DRIVE_A", image}, {"DOS_CWD_A", cwd}}, dir.path());
    }

    // Each conversion of raw lists its root and SUBDIR as mdir lists volume.
    void expect_listed_as_mdir(const std::string& raw, const std::string& volume) {
        const std::string root = mdir_listing(volume), sub = mdir_listing(volume, "/SUBDIR");
        ASSERT_EQ(root.substr(0, 42), "PART     TXT\r\nLONGFI~1 TXT\r\nREADME      \r\n");
        ASSERT_EQ(sub, "IN_SUB   TXT\r\nANOTHE~1 DAT\r\nBIG      DAT\r\n");
        for (const Conversion& c : conversions) {
            const std::string image = convert(raw, c, "converted");
            Outcome run = list(image);
            EXPECT_EQ(run.out, session({{"1", root}})) << c.what;
            EXPECT_EQ(run.err, "") << c.what;
            run = list(image, "\\SUBDIR");
            EXPECT_EQ(run.out, session({{"1", sub}})) << c.what;
            EXPECT_EQ(run.err, "") << c.what;
        }
    }

    e2e::TempDir dir;
};

TEST_F(DrivesContainers, ABareFat16VolumeListsAsMdirListsTheRawImage) {
    const std::string raw = bare_fat16();
    expect_listed_as_mdir(raw, raw);
}

TEST_F(DrivesContainers, AnMbrDiskHoldingFat32ListsAsMdirListsTheRawImage) {
    const auto [raw, volume] = mbr_fat32();
    expect_listed_as_mdir(raw, volume);
}

// A zero cluster of qcow2 version 3 reads as zeros; a cluster whose L2
// entry points past the end of the file cannot be read, and a directory
// listing that reaches it ends there.
TEST_F(DrivesContainers, ZeroClustersReadAsZerosAndClustersPastTheFileEndAListing) {
    const auto [raw, volume] = mbr_fat32();
    const std::string image =
        convert(raw, {"", {"-O", "qcow2", "-o", "compat=1.1,cluster_size=512"}}, "zeroed.qcow2");
    const std::string cut = dir.path() + "/cut.qcow2";
    tool({"cp", image, cut});
    // The root directory's second cluster, zeroed in the raw disk and made
    // a zero cluster in the qcow2: the listing stops where it begins.
    const uint64_t start = 2048 * sector;
    const std::string boot = read_bytes(raw, start, sector);
    const uint64_t fat = start + le(boot, 14, 2) * sector;
    const uint64_t data = fat + le(boot, 16, 1) * le(boot, 36, 4) * sector;
    const uint64_t root = le(boot, 44, 4);
    const uint64_t second = le(read_bytes(raw, fat + 4 * root, 4), 0, 4);
    ASSERT_GE(second, 2u);
    ASSERT_LT(second, 0x0FFFFFF8u);
    const uint64_t at = data + (second - 2) * sector;
    const std::string whole_root = mdir_listing(volume);
    write_bytes_at(raw, at, std::string(sector, '\0'));
    tool({"qemu-io", "-f", "qcow2", "-c",
          "write -z " + std::to_string(at) + " " + std::to_string(sector), image});
    ASSERT_NE(tool({"qemu-img", "map", "--output=json", image}).find("\"zero\": true"),
              std::string::npos);
    const std::string root_lines = mdir_listing(volume);
    ASSERT_EQ(whole_root.substr(0, root_lines.size()), root_lines);
    ASSERT_LT(root_lines.size(), whole_root.size());
    ASSERT_NE(root_lines, "");
    Outcome run = list(image);
    EXPECT_EQ(run.out, session({{"1", root_lines}}));
    EXPECT_EQ(run.err, "");

    // In the other copy, that cluster's L2 entry (512-byte clusters: 64
    // entries a table) points far past the end of the file.
    const std::string header = read_bytes(cut, 0, 48);
    const uint64_t guest = at / sector;
    const uint64_t l2 =
        be(read_bytes(cut, be(header, 40, 8) + 8 * (guest / 64), 8), 0, 8) & 0x00FFFFFFFFFFFE00;
    ASSERT_NE(l2, 0u);
    write_bytes_at(cut, l2 + 8 * (guest % 64), be_bytes(uint64_t{1} << 63 | uint64_t{1} << 40, 8));
    run = list(cut);
    EXPECT_EQ(run.out, session({{"1", root_lines}}));
    EXPECT_EQ(run.err, "");
}

TEST_F(DrivesContainers, RefusedContainersGiveTheirLineAndNoDrive) {
    const std::string raw = bare_fat16();
    const std::string no_drive = run_drivelist("1\n", {}, dir.path()).out;
    ASSERT_EQ(no_drive, session({{"1", ""}}));

    // A dynamic VHD with a field of its footer or dynamic header changed,
    // and the checksum made right again unless the checksum is the point.
    const std::string vhd = convert(raw, conversions[1], "dynamic.vhd");
    const std::string pristine = read_bytes(vhd);
    const uint64_t footer = pristine.size() - sector;
    const uint64_t header = be(pristine, footer + 16, 8);
    ASSERT_EQ(pristine.substr(header, 8), "cxsparse");
    const auto vhd_with = [&](uint64_t at, const std::string& bytes, uint64_t sealed_at,
                              std::size_t size, std::size_t checksum_at) {
        std::string b = pristine;
        b.replace(at, bytes.size(), bytes);
        if (size != 0) {
            b.replace(sealed_at + checksum_at, 4, std::string(4, '\0'));
            uint32_t sum = 0;
            for (std::size_t i = 0; i < size; ++i) {
                sum += static_cast<uint8_t>(b[sealed_at + i]);
            }
            b.replace(sealed_at + checksum_at, 4, be_bytes(~sum, 4));
        }
        return b;
    };

    const std::string backed = dir.path() + "/backed.qcow2";
    tool({"qemu-img", "create", "-q", "-f", "qcow2", "-b", convert(raw, conversions[3], "base"),
          "-F", "qcow2", backed});
    const std::string luks = dir.path() + "/luks.qcow2";
    make_luks_qcow2(luks);
    const std::string aes = dir.path() + "/aes.qcow2";
    tool({"qemu-img", "create", "-q", "-f", "qcow2", "--object", "secret,id=s,data=key", "-o",
          "encryption=on,encrypt.key-secret=s", aes, "20M"});
    const std::string extended_l2 = dir.path() + "/extended_l2.qcow2";
    tool({"qemu-img", "create", "-q", "-f", "qcow2", "-o", "extended_l2=on", extended_l2, "20M"});
    const std::string v3 = read_bytes(convert(raw, conversions[3], "v3.qcow2"));

    const struct {
        const char* what;
        std::string image; // a file's name, or else its bytes
        bool is_bytes;
        std::string reason;
    } cases[] = {
        {"differencing VHD", vhd_with(footer + 60, be_bytes(4, 4), footer, sector, 64), true,
         "a differencing VHD: the parent disk it needs is not read"},
        {"VHD footer checksum", vhd_with(footer + 28, "qemX", 0, 0, 0), true,
         "bad VHD footer checksum"},
        {"VHD dynamic header checksum", vhd_with(header + 700, "x", 0, 0, 0), true,
         "bad VHD dynamic disk header checksum"},
        {"VHD version", vhd_with(footer + 12, be_bytes(0x00020000, 4), footer, sector, 64), true,
         "unknown VHD version"},
        {"qcow2 with a backing file", backed, false,
         "a qcow2 image with a backing file, which is not read"},
        {"LUKS qcow2", luks, false, "an encrypted qcow2 image"},
        {"AES qcow2", aes, false, "an encrypted qcow2 image"},
        {"extended L2 entries", extended_l2, false,
         "a qcow2 image with incompatible features this reader does not know"},
        {"qcow2 version 4", std::string(v3).replace(7, 1, "\x04"), true, "unknown qcow2 version"},
    };
    for (const auto& c : cases) {
        std::string image = c.image;
        if (c.is_bytes) {
            image = dir.path() + "/refused.img";
            std::ofstream(image, std::ios::binary | std::ios::trunc) << c.image;
        }
        const Outcome run = list(image);
        EXPECT_EQ(run.out, no_drive) << c.what;
        EXPECT_EQ(run.err, "drivelist: DOS_DRIVE_A=" + image + ": " + c.reason + "\n") << c.what;
    }
}

} // namespace
