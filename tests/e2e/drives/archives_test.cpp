// drivelist over ZIP and ARJ archives made by zip -r and arj a -r from one
// tree: every checked directory (the root, two levels down, a long-named
// one, one of 3,000 files) lists as mcopy names the same files copied in
// the archive's order into an empty directory; ZIPs made as DOS made them
// (code-page names, DOS attributes), a central directory that runs
// opposite to its members, a self-extracting ZIP, a Zip64 archive of
// 70,000 members; damaged and split ZIPs and an ARJ archive's later
// volumes, each with its one line; a floppy and a partitioned disk whose
// last file is a ZIP, read as the images they are.
#include "tests/e2e/drives/archive_tools.h"
#include "tests/support/empty_files.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cctype>
#include <filesystem>
#include <fstream>

namespace {

using namespace archive_tools;

// Real zip and arj runs produce the archives, and drivelist's output is compared with an expected
// text built independently of it. The first fixture works over one tree prepared by its base class
// and checks against mcopy's names. The second makes small flat ZIPs with flat_zip, and several of
// its tests then rewrite the bytes, using central_records to find what to patch. There the
// rewritten file has to be on disk before run hands it to drivelist, and the output is checked as
// a whole session.
class DrivesArchives : public ArchiveTree {
  protected:
    void SetUp() override {
        e2e::require_tools({"zip", "unzip", "arj", "mkfs.fat", "mcopy", "mmd", "mdir"});
        // A skip or fatal failure inside require_tools returns only from that helper, so SetUp
        // must look for it before it builds the tree.
        if (!HasFailure() && !IsSkipped()) {
            write_tree();
        }
    }
};

TEST_F(DrivesArchives, ZipListsEachDirectoryAsMcopyNamesItsFiles) {
    const std::string archive = dir.path() + "/tree.zip";
    tool_in(tree(), {"zip", "-q", "-r", archive, "."});
    // The member order is read back from the finished archive, because nothing here fixes the
    // order in which -r walks the tree.
    expect_directories_as_mcopy_names(archive, archive_order("zip", archive));
}

TEST_F(DrivesArchives, ArjListsEachDirectoryAsMcopyNamesItsFiles) {
    const std::string archive = dir.path() + "/tree.arj";
    tool_in(tree(), {"arj", "a", "-r", "-y", archive});
    expect_directories_as_mcopy_names(archive, archive_order("arj", archive));
}

// The central records of a ZIP: where each begins and its length.
std::vector<std::pair<std::size_t, std::size_t>> central_records(const std::string& bytes) {
    std::vector<std::pair<std::size_t, std::size_t>> records;
    // The end record is taken to be the last 22 bytes, so this works only for a ZIP without an
    // archive comment. Its field at 16 holds the offset of the first central record.
    const std::size_t end = bytes.size() - 22;
    std::size_t at = fat_tools::le(bytes, end + 16, 4);
    // The end record begins with a different signature, which stops the walk after the last
    // central record.
    while (bytes.compare(at, 4, "PK\x01\x02") == 0) {
        // A record is 46 fixed bytes plus its name, extra field and comment. A 10-byte name such
        // as README.TXT with neither of the others gives 56.
        const std::size_t length = 46 + fat_tools::le(bytes, at + 28, 2) +
                                   fat_tools::le(bytes, at + 30, 2) +
                                   fat_tools::le(bytes, at + 32, 2);
        records.emplace_back(at, length);
        at += length;
    }
    return records;
}

// The listing lines of 8+3 names, upper-cased.
std::string lines_of_names(const std::vector<std::string>& names) {
    std::string lines;
    for (const std::string& name : names) {
        std::string upper = name;
        for (char& c : upper) {
            // The cast keeps bytes from 80h up from reaching toupper as negative values, which is
            // undefined behaviour.
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        // The blank goes between the 8 name and 3 extension characters, so README.TXT becomes
        // "README", three blanks and "TXT".
        lines += e2e::padded(upper).insert(8, " ") + "\r\n";
    }
    return lines;
}

// Each test gets its own fixture object, so the archives and the flat directory of one test are
// not seen by another.
class DrivesArchiveKinds : public ::testing::Test {
  protected:
    void SetUp() override { e2e::require_tools({"zip", "unzip"}); }

    // A ZIP made by zip of flat files named names (in that order), each
    // holding its name.
    std::string flat_zip(const std::string& name, const std::vector<std::string>& names) {
        // -X leaves out extra file attributes such as Unix owners and times. Only the listed names
        // go in, even when flat holds other files.
        std::vector<std::string> words = {"zip", "-q", "-X", dir.path() + "/" + name};
        for (const std::string& n : names) {
            dir.write_file("flat/" + n, n);
            words.push_back(n);
        }
        // Running inside flat keeps the directory out of the member names.
        tool_in(dir.path() + "/flat", words);
        return dir.path() + "/" + name;
    }

    fat_tools::Outcome run(const std::string& archive) const {
        // The typed 4 asks for drive D, the one that DOS_DRIVE_D sets to the archive.
        return fat_tools::run_drivelist("4\n", {{"DOS_DRIVE_D", archive}}, dir.path());
    }

    e2e::TempDir dir;
};

TEST_F(DrivesArchiveKinds, ADosMadeZipListsCodePageNamesWithoutHiddenAndSystemMembers) {
    const std::string archive =
        flat_zip("dos.zip", {"README.TXT", "HIDDEN.TXT", "CAFX.TXT", "IO.SYS", "LAST.BAT"});
    std::string bytes = fat_tools::read_bytes(archive);
    // As a DOS zip stores them: made by MS-DOS, DOS attributes, CP437 bytes.
    for (const auto& [at, length] : central_records(bytes)) {
        // The high byte of "version made by" names the host system, and 0 is MS-DOS.
        bytes[at + 5] = '\0';
        const std::string name = bytes.substr(at + 46, fat_tools::le(bytes, at + 28, 2));
        // The low byte of the external attributes holds the DOS bits: 22h is archive and hidden,
        // 27h adds read-only and system, and 21h is archive and read-only, which must still list.
        bytes[at + 38] = name == "HIDDEN.TXT" ? '\x22' : name == "IO.SYS" ? '\x27' : '\x21';
    }
    // The name stands in the local header as well as in the central record, so every occurrence is
    // replaced. The new name is also 8 bytes long, so no offset moves, and it no longer matches
    // the search, so the loop ends.
    for (std::size_t at; (at = bytes.find("CAFX.TXT")) != std::string::npos;) {
        bytes.replace(at, 8, "CAF\x90.TXT");
    }
    std::ofstream(archive, std::ios::binary | std::ios::trunc) << bytes;
    // In the central directory's order (unzip -Z1 would show the CP437
    // byte in another character set).
    std::vector<std::string> shown;
    for (const auto& [at, length] : central_records(bytes)) {
        const std::string n = bytes.substr(at + 46, fat_tools::le(bytes, at + 28, 2));
        if (n != "HIDDEN.TXT" && n != "IO.SYS") {
            shown.push_back(n);
        }
    }
    // Five members less the two hidden ones. The check keeps a failed patch from passing with a
    // wrong expected list.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(run(archive).out, fat_tools::session({{"4", lines_of_names(shown)}}));
}

TEST_F(DrivesArchiveKinds, ACentralDirectoryOppositeToItsMembersListsInItsOwnOrder) {
    const std::vector<std::string> names = {"FIRST.TXT", "SECOND.TXT", "THIRD.TXT", "FOURTH.TXT"};
    const std::string archive = flat_zip("turned.zip", names);
    std::string bytes = fat_tools::read_bytes(archive);
    const auto records = central_records(bytes);
    ASSERT_EQ(records.size(), names.size());
    std::string turned;
    auto reversed = records;
    std::reverse(reversed.begin(), reversed.end());
    // The names differ in length, so the records are joined anew instead of being swapped in
    // place. Each carries its own member's offset along with it.
    for (const auto& [at, length] : reversed) {
        turned += bytes.substr(at, length);
    }
    // The turned records fill exactly the same bytes, so the start and size in the end record stay
    // right.
    bytes.replace(records.front().first, turned.size(), turned);
    std::ofstream(archive, std::ios::binary | std::ios::trunc) << bytes;
    const std::vector<std::string> order = archive_order("zip", archive);
    // Proves that the rewritten directory really is reversed before drivelist is judged by it.
    ASSERT_EQ(order,
              (std::vector<std::string>{"FOURTH.TXT", "THIRD.TXT", "SECOND.TXT", "FIRST.TXT"}));
    EXPECT_EQ(run(archive).out, fat_tools::session({{"4", lines_of_names(order)}}));
}

TEST_F(DrivesArchiveKinds, SelfExtractingZipsListAsTheZipDoes) {
    const std::vector<std::string> names = {"ONE.TXT", "TWO.TXT"};
    const std::string archive = flat_zip("plain.zip", names);
    // 5,002 bytes in front of the ZIP. In moved.exe the stored offsets still count from the start
    // of the ZIP and so are 5,002 too small for the file.
    const std::string program = "MZ" + std::string(5000, '\x90');
    std::ofstream(dir.path() + "/moved.exe", std::ios::binary)
        << program << fat_tools::read_bytes(archive);
    std::ofstream(dir.path() + "/adjusted.exe", std::ios::binary)
        << program << fat_tools::read_bytes(archive);
    // -A rewrites the offsets to count from the start of the file, the other form a reader has to
    // accept.
    tool({"zip", "-q", "-A", dir.path() + "/adjusted.exe"});
    for (const char* sfx : {"/moved.exe", "/adjusted.exe"}) {
        EXPECT_EQ(run(dir.path() + sfx).out, fat_tools::session({{"4", lines_of_names(names)}}))
            << sfx;
    }
}

TEST_F(DrivesArchiveKinds, AZip64ArchiveOf70000MembersListsEveryOne) {
    std::vector<std::string> names;
    for (int i = 0; i < 70000; ++i) {
        // F1000000 to F1069999 are 8 characters each, so they fit 8+3 names uncut and stay
        // distinct.
        names.push_back("F" + std::to_string(1000000 + i));
    }
    std::filesystem::create_directory(dir.path() + "/many");
    e2e::write_empty_files(dir.path() + "/many", names);
    const std::string archive = dir.path() + "/big.zip";
    tool_in(dir.path() + "/many", {"zip", "-q", "-r", archive, "."});
    // 70,000 members exceed the 65,535 that the 16-bit count of the plain end record can hold.
    // This confirms that zip did switch to the Zip64 form.
    ASSERT_NE(fat_tools::read_bytes(archive).find("PK\x06\x06"), std::string::npos)
        << "zip wrote no Zip64 end record";
    const std::vector<std::string> order = archive_order("zip", archive);
    ASSERT_EQ(order.size(), 70000u);
    EXPECT_EQ(run(archive).out, fat_tools::session({{"4", lines_of_names(order)}}));
}

TEST_F(DrivesArchiveKinds, DamagedAndSplitZipsGiveOneLine) {
    std::string noise;
    for (uint32_t x = 1; noise.size() < 200000;) {
        // Unsigned arithmetic wraps, so each run yields the same bytes. From x = 1 the first step
        // gives 1103527590, whose bits 16 to 23 are C6h. Such noise hardly compresses, so the
        // 200,000 bytes need several 64k parts.
        x = x * 1103515245 + 12345;
        noise += static_cast<char>(x >> 16);
    }
    dir.write_file("flat/NOISE.BIN", noise);
    const std::string whole = flat_zip("whole.zip", {"A.TXT", "B.TXT"});
    tool_in(dir.path() + "/flat", {"zip", "-q", "-r", "-s", "64k", dir.path() + "/split.zip", "."});
    const std::string bytes = fat_tools::read_bytes(whole);
    // The end record is at the very end, so the first half cannot contain it.
    std::ofstream(dir.path() + "/cut.zip", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    // zip gives the name .zip to the last part, which has the end record. The first part, .z01,
    // has none and so gets the same reason as the cut file.
    const struct {
        const char* file;
        std::string reason;
    } cases[] = {
        {"/cut.zip", "a ZIP archive without its end of central directory record"},
        {"/split.zip", "a part of a multi-volume ZIP archive, which is not read"},
        {"/split.z01", "a ZIP archive without its end of central directory record"},
    };
    for (const auto& c : cases) {
        const std::string path = dir.path() + c.file;
        const fat_tools::Outcome o = run(path);
        EXPECT_EQ(o.out, fat_tools::session({{"4", ""}})) << c.file;
        EXPECT_EQ(o.err, "drivelist: DOS_DRIVE_D=" + path + ": " + c.reason + "\n") << c.file;
    }
}

TEST_F(DrivesArchiveKinds, AnArjArchiveOfVolumesListsItsFirstAndRefusesTheOthers) {
    e2e::require_tools({"arj"});
    std::string noise;
    for (uint32_t x = 7; noise.size() < 150000;) {
        x = x * 1103515245 + 12345;
        noise += static_cast<char>(x >> 16);
    }
    dir.write_file("vol/A.TXT", "a");
    dir.write_file("vol/BIG.BIN", noise);
    dir.write_file("vol/Z.TXT", "z");
    tool_in(dir.path() + "/vol",
            {"arj", "a", "-v50k", "-y", "parts.arj", "A.TXT", "BIG.BIN", "Z.TXT"});
    // BIG.BIN begins in the first volume and is listed there although it continues in later ones.
    // Z.TXT follows it, beyond the first volume, and is absent.
    EXPECT_EQ(run(dir.path() + "/vol/parts.arj").out,
              fat_tools::session({{"4", "A        TXT\r\nBIG      BIN\r\n"}}));
    for (const char* later : {"/vol/parts.a01", "/vol/parts.a03"}) {
        const std::string path = dir.path() + later;
        const fat_tools::Outcome o = run(path);
        EXPECT_EQ(o.out, fat_tools::session({{"4", ""}})) << later;
        EXPECT_EQ(o.err, "drivelist: DOS_DRIVE_D=" + path +
                             ": a later part of a multi-volume ARJ archive, which is not read\n")
            << later;
    }
}

TEST_F(DrivesArchiveKinds, AnImageWhoseLastFileIsAZipIsTheImage) {
    e2e::require_tools({"mkfs.fat", "mcopy", "mdir", "sfdisk"});
    if (HasFailure() || IsSkipped()) {
        return;
    }
    const std::string zip = flat_zip("last.zip", {"INZIP.TXT"});
    const auto ends_with_the_zip = [&](const std::string& image) {
        const std::string bytes = fat_tools::read_bytes(image);
        // An end record is 22 bytes and its comment at most 65,535, so a reader looks for it in
        // the last 65,557 bytes.
        return bytes.find("PK\x05\x06", bytes.size() - 65557) != std::string::npos;
    };
    // A bare floppy: the FAT boot sector decides.
    const std::string floppy = fat_tools::make_image(dir.path(), "floppy.img", {"160", "-F", "12"});
    // The filler pushes the ZIP to the end: of the floppy's 163,840 bytes fewer than 23,840 can
    // follow it, well inside the searched range.
    dir.write_file("fill160", std::string(140000, 'f'));
    tool({"mcopy", "-i", floppy, dir.path() + "/fill160", "::FILL.BIN"});
    tool({"mcopy", "-i", floppy, zip, "::LAST.ZIP"});
    ASSERT_TRUE(ends_with_the_zip(floppy));
    EXPECT_EQ(run(floppy).out, fat_tools::session({{"4", fat_tools::mdir_listing(floppy)}}));

    // A disk whose only partition holds the volume: the boot signature of
    // its first sector makes it a disk.
    const std::string disk = dir.path() + "/disk.img";
    fat_tools::make_sparse(disk, 2 << 20);
    tool({"sfdisk", "--no-reread", "--no-tell-kernel", "-q", disk},
         "label: dos\nstart=63, type=1\n");
    // The offset is in sectors and the size in KiB: 63 + 4,032 sectors end at 4,095 of the disk's
    // 4,096.
    tool({"mkfs.fat", "--invariant", "--offset", "63", "-F", "12", disk, "2016"});
    // mtools takes the byte offset of the volume after @@, here 32,256.
    const std::string volume = disk + "@@" + std::to_string(63 * 512);
    // With the volume starting at 32,256, at most 44,896 bytes of the 2 MiB disk can follow this
    // filler, so the ZIP again ends within the searched range.
    dir.write_file("fill2016", std::string(2020000, 'f'));
    tool({"mcopy", "-i", volume, dir.path() + "/fill2016", "::FILL.BIN"});
    tool({"mcopy", "-i", volume, zip, "::LAST.ZIP"});
    ASSERT_TRUE(ends_with_the_zip(disk));
    EXPECT_EQ(run(disk).out, fat_tools::session({{"4", fat_tools::mdir_listing(volume)}}));
}

} // namespace
