// drivelist over floppies recorded sector by sector: FAT floppies made by
// mkfs.fat and mtools (1.44 MB, 360 KB, and a DOS 1.x 160 KB one without
// its BPB) turned into ImageDisk and Teledisk images by dsktrans, and into
// Teledisk's advanced compression by lzhuf_writer.h; each directory lists
// as mdir lists the raw image. Damaged and unsupported images give their
// one line.
#include "tests/e2e/drives/cd_tools.h"
#include "tests/e2e/drives/lzhuf_writer.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace fat_tools;
using cd_tools::write_file;

class RecordedFloppies : public ::testing::Test {
  protected:
    void SetUp() override {
        e2e::require_tools({"mkfs.fat", "mcopy", "mmd", "mdir", "dsktrans"});
        if (HasFailure() || IsSkipped()) {
            return;
        }
        dir.write_file("five", "12345");
        std::string big;
        for (int i = 0; i < 6000; ++i) {
            big += "line " + std::to_string(i) + " of a file over many tracks\r\n";
        }
        dir.write_file("big", big.substr(0, 90000));
    }

    // A floppy of kib KiB with files in its root and in SUB; DOS 1.x ones
    // (given their media byte) lose their BPB once mdir has listed them.
    std::string floppy(const std::string& name, const std::vector<std::string>& mkfs) {
        std::string image = make_image(dir.path(), name, mkfs);
        for (const char* f : {"COMMAND.COM", "a long file name.txt", "README"}) {
            tool({"mcopy", "-i", image, dir.path() + "/five", std::string("::") + f});
        }
        tool({"mcopy", "-i", image, dir.path() + "/big", "::BIG.TXT"});
        tool({"mmd", "-i", image, "::SUB"});
        tool({"mcopy", "-i", image, dir.path() + "/five", "::SUB/IN.TXT"});
        return image;
    }

    std::string dsktrans(const std::string& raw, const char* type, const char* ext,
                         const std::vector<std::string>& format) {
        std::string out = raw.substr(0, raw.size() - 4) + ext;
        std::remove(out.c_str());
        std::vector<std::string> words = {"dsktrans", "-itype", "raw"};
        words.insert(words.end(), format.begin(), format.end());
        words.insert(words.end(), {"-otype", type, raw, out});
        tool(words);
        return out;
    }

    e2e::TempDir dir;
};

// CRC-16 of polynomial A097h, the check of a Teledisk header.
uint16_t teledisk_crc(const std::string& bytes) {
    uint16_t crc = 0;
    for (const char ch : bytes) {
        crc ^= static_cast<uint16_t>(static_cast<uint8_t>(ch) << 8);
        for (int k = 0; k < 8; ++k) {
            crc = static_cast<uint16_t>((crc & 0x8000) != 0 ? crc << 1 ^ 0xA097 : crc << 1);
        }
    }
    return crc;
}

// The Teledisk image with the signature and version given, its header's
// check made again, all after the header compressed when the signature
// is "td".
std::string teledisk_as(const std::string& plain, const std::string& signature, char version) {
    std::string header = signature + plain.substr(2, 2) + version + plain.substr(5, 5);
    header += le_bytes(teledisk_crc(header), 2);
    const std::string rest = plain.substr(12);
    return header + (signature == "td" ? lzhuf_writer::compress(rest) : rest);
}

TEST_F(RecordedFloppies, EachFloppyListsAsMdirListsItThroughEachRecording) {
    const struct {
        const char* name;
        std::vector<std::string> mkfs;
        std::vector<std::string> format; // dsktrans's options: a format the BPB does not give
        bool dos1;
    } floppies[] = {
        {"f1440.img", {"1440"}, {}, false},
        {"f360.img", {"360"}, {"-comment", "a floppy of the tests"}, false}, // a comment block
        {"f160.img",
         {"160", "-F", "12", "-S", "512", "-R", "1", "-f", "2", "-M", "0xFE", "-s", "1", "-r",
          "64"},
         {"-format", "ibm160"},
         true},
    };
    if (HasFailure() || IsSkipped()) {
        return;
    }
    for (const auto& f : floppies) {
        const std::string raw = floppy(f.name, f.mkfs);
        const std::string root = mdir_listing(raw);
        const std::string sub = mdir_listing(raw, "/SUB");
        ASSERT_EQ(root, "COMMAND  COM\r\nALONGF~1 TXT\r\nREADME      \r\nBIG      TXT\r\n");
        ASSERT_EQ(sub, "IN       TXT\r\n");
        if (f.dos1) {
            write_bytes_at(raw, 11, std::string(62 - 11, '\0'));
        }
        const std::string imd = dsktrans(raw, "imd", ".imd", f.format);
        const std::string td0 = dsktrans(raw, "tele", ".td0", f.format);
        const std::string advanced = raw.substr(0, raw.size() - 4) + "_advanced.td0";
        write_file(advanced, teledisk_as(read_bytes(td0), "td", read_bytes(td0, 4, 1)[0]));
        ASSERT_EQ(read_bytes(imd, 0, 4), "IMD ");
        ASSERT_EQ(read_bytes(td0, 0, 2), "TD");
        for (const std::string& image : {imd, td0, advanced}) {
            Outcome run = run_drivelist("1\n", {{"DOS_DRIVE_A", image}}, dir.path());
            EXPECT_EQ(run.out, session({{"1", root}})) << image;
            EXPECT_EQ(run.err, "") << image;
            run = run_drivelist("1\n", {{"DOS_DRIVE_A", image}, {"DOS_CWD_A", "sub"}}, dir.path());
            EXPECT_EQ(run.out, session({{"1", sub}})) << image;
            EXPECT_EQ(run.err, "") << image;
        }
    }
}

TEST_F(RecordedFloppies, EachUnusableRecordingGivesItsLineAndNoDrive) {
    if (HasFailure() || IsSkipped()) {
        return;
    }
    const std::string& d = dir.path();
    const std::string raw = floppy("f1440.img", {"1440"});
    const std::string imd = read_bytes(dsktrans(raw, "imd", ".imd", {}));
    const std::string td0 = read_bytes(dsktrans(raw, "tele", ".td0", {}));
    const std::size_t track = imd.find('\x1A') + 1;
    // The first track's size code, then its first sector's record type.
    std::string big_sectors = imd;
    big_sectors[track + 4] = '\x07';
    std::string missing = imd;
    missing.replace(track + 5 + 18, 1 + 512, std::string(1, '\0'));
    std::string bad_check = td0;
    bad_check[10] = static_cast<char>(bad_check[10] ^ 1);
    const struct {
        std::string name;
        std::string bytes;
        std::string reason;
    } cases[] = {
        {d + "/big.imd", big_sectors,
         "an ImageDisk track of sectors whose size code is over 6 (8 KiB)"},
        {d + "/hole.imd", missing, "the image's sectors leave holes in its first track"},
        {d + "/cut.imd", imd.substr(0, track + 5 + 18 + 100),
         "the ImageDisk image is cut short in a track"},
        {d + "/old.td0", teledisk_as(td0, "td", '\x15' - 5),
         "a compressed Teledisk image of version 1.x (LZW), which is not read"},
        {d + "/check.td0", bad_check,
         "the Teledisk image's header is cut short or its checksum is wrong"},
        {d + "/cut.td0", td0.substr(0, 12 + 4 + 6 + 2 + 100),
         "the Teledisk image is cut short in a sector's data"},
    };
    const Outcome none = run_drivelist("1\n", {}, d);
    for (const auto& c : cases) {
        write_file(c.name, c.bytes);
        const Outcome run = run_drivelist("1\n", {{"DOS_DRIVE_A", c.name}}, d);
        EXPECT_EQ(run.out, none.out) << c.reason;
        EXPECT_EQ(run.err, "drivelist: DOS_DRIVE_A=" + c.name + ": " + c.reason + "\n");
    }
}

} // namespace
