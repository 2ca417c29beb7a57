// CD images made by genisoimage, read as a drive reads them: which images
// are CDs, and each file's details (read-only, its size and date) as
// isoinfo shows them.
#include "dos/fcb.h"
#include "dos/host/cdrom/cd_image.h"
#include "dos/host/cdrom/cd_name.h"
#include "dos/host/cdrom/cd_records.h"
#include "tests/dos/host/cdrom/crafted_disc.h"
#include "tests/support/required_tools.h"
#include "tests/support/run_process.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <unistd.h>

namespace {

using namespace dos::host;
using namespace cd_test;

// Runs one command and returns its output. All words but the last go in as the wrapper and the
// last as the program, which together form the command line, so words must not be empty. LC_ALL=C
// keeps the English month names that the pattern for isoinfo's lines expects. A failing command
// fails the test, but its output is still returned.
std::string run(const std::vector<std::string>& words) {
    e2e::ProcessOptions options;
    options.env = {{"PATH", e2e::tool_path()}, {"LC_ALL", "C"}};
    options.wrapper.assign(words.begin(), words.end() - 1);
    const e2e::ProcessResult result = e2e::run_process(words.back(), options);
    EXPECT_EQ(result.exit_status, 0) << words[0] << ": " << result.err;
    return result.out;
}

MemoryImage load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return MemoryImage(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
}

TEST(CdImage, FilesCarryTheSizeAndDateIsoinfoShows) {
    e2e::require_tools({"genisoimage", "isoinfo"});
    // A failure or skip inside the helper does not end this function, so it has to return by
    // itself.
    if (HasFailure() || IsSkipped()) {
        return;
    }
    e2e::TempDir dir;
    dir.write_file("tree/EMPTY.TXT", "");
    dir.write_file("tree/SEVEN.TXT", "1234567");
    dir.write_file("tree/BIG.DAT", std::string(5000, 'b'));
    dir.write_file("tree/SUB/IN.TXT", "in");
    const std::string iso = dir.path() + "/disc.iso";
    // A fixed time for every file: 2001-02-03 04:05:06 UTC.
    run({"touch", "-d", "2001-02-03 04:05:06Z", dir.path() + "/tree/EMPTY.TXT",
         dir.path() + "/tree/SEVEN.TXT", dir.path() + "/tree/BIG.DAT"});
    // With TZ=UTC the disc stores the hour as 04 and not as shifted by the host's time zone.
    run({"env", "TZ=UTC", "genisoimage", "-quiet", "-o", iso, dir.path() + "/tree"});
    MemoryImage image = load(iso);
    ASSERT_TRUE(cdrom::recognises(image));
    DirectorySnapshot s;
    DriveFault fault;
    ASSERT_TRUE(cdrom::read_directory(image, DosPath{}, s, fault)) << fault.reason;
    std::stringstream shown(run({"isoinfo", "-l", "-i", iso}));
    // Takes the number before the month as the size and the name without its version. The leading
    // hyphen admits plain files only, so directories drop out.
    static const std::regex file_line("^-.* ([0-9]+) [A-Z][a-z][a-z] .* ([A-Z0-9.]+);1 $");
    std::size_t i = 0;
    std::string directory;
    for (std::string line; std::getline(shown, line);) {
        std::smatch m;
        if (line.rfind("Directory listing of ", 0) == 0) {
            // The prefix tested above is 21 characters long, so what remains is the directory's
            // path.
            directory = line.substr(21);
        }
        // IN.TXT is shown under another directory and must not be counted among the root's files.
        if (directory != "/" || !std::regex_match(line, m, file_line)) {
            continue;
        }
        ASSERT_LT(i, s.size());
        uint8_t name[11];
        // Turns the name isoinfo shows into the blank-padded 8 and 3 characters of the snapshot,
        // which must list the files in the same order.
        cd_dos_name(std::string(m[2]), name);
        EXPECT_EQ(name_of(s, i), std::string(reinterpret_cast<char*>(name), 11));
        EXPECT_EQ(s[i].attribute, dos::attr_read_only);
        EXPECT_EQ(get_le32(s.details(i).size), std::stoul(m[1])) << m[2];
        // A DOS date counts years from 1980, so 2001 is 21. The time below holds seconds in units
        // of two, so 6 is stored as 3.
        EXPECT_EQ(get_le16(s.details(i).date), (21 << 9) | (2 << 5) | 3) << m[2];
        EXPECT_EQ(get_le16(s.details(i).time), (4 << 11) | (5 << 5) | 3) << m[2];
        ++i;
    }
    // Without this count a pattern that matched no line would let the loop pass with nothing
    // compared. The snapshot's size of 3 also shows that SUB is not listed.
    EXPECT_EQ(i, 3U);
    EXPECT_EQ(s.size(), 3U);
}

TEST(CdImage, AnImageWithoutADescriptorInSector16IsNoCd) {
    MemoryImage cd = disc(24, 2048);
    EXPECT_TRUE(cdrom::recognises(cd));
    // Spoils one letter of the descriptor's identifier. read_directory makes the same check
    // itself, so it refuses the image even if recognises was not asked first.
    cd.bytes[16 * 2048 + 3] = 'X';
    EXPECT_FALSE(cdrom::recognises(cd));
    DirectorySnapshot s;
    DriveFault fault;
    EXPECT_FALSE(cdrom::read_directory(cd, DosPath{}, s, fault));
    EXPECT_EQ(fault.reason, "no CD volume descriptor in sector 16");
}

// A directory is found by its full name or by its DOS name of eight characters, in either case of
// letters, and a hidden one can be entered. The root's ".." leads to the root itself. An
// associated record is passed over as if absent, while a plain file of the wanted name has a
// reason of its own.
TEST(CdImage, TheCurrentDirectoryIsWalkedFromTheRoot) {
    MemoryImage image = disc(30, 2048);
    const uint64_t root = uint64_t{root_sector} * 2048;
    const std::string dot(1, '\0');
    const std::string dot_dot(1, '\1');
    put_records(
        image, root,
        {record({dot, 2, root_sector, 2048}), record({dot_dot, 2, root_sector, 2048}),
         record({"FILE.TXT;1", 0, 25, 0}),
         record({"LONGDIRECTORY", static_cast<uint8_t>(cd_directory | cd_hidden), 21, 2048}),
         record({"ASSOC", static_cast<uint8_t>(cd_directory | cd_associated), 23, 2048})});
    // The sector after the root is 21, the one LONGDIRECTORY's record names.
    put_records(image, root + 2048,
                {record({dot, 2, 21, 2048}), record({dot_dot, 2, root_sector, 2048}),
                 record({"INNER.TXT;1", 0, 25, 0})});
    const struct {
        std::vector<std::string> path;
        bool found;
        const char* listing_or_reason;
    } cases[] = {
        {{"longdirectory"}, true, "INNER   TXT"},
        {{"LONGDIRE"}, true, "INNER   TXT"},
        {{"LONGDIRE", "..", "LONGDIRECTORY", "."}, true, "INNER   TXT"},
        {{".."}, true, "FILE    TXT"},
        {{"ASSOC"}, false, "no directory ASSOC in \\"},
        {{"file.txt"}, false, "file.txt in \\ is not a directory"},
    };
    for (const auto& c : cases) {
        DirectorySnapshot s;
        DriveFault fault;
        EXPECT_EQ(cdrom::read_directory(image, DosPath{c.path}, s, fault), c.found);
        if (c.found) {
            // The root also holds directories, yet one entry is expected: a snapshot lists files
            // only.
            ASSERT_EQ(s.size(), 1U);
            EXPECT_EQ(name_of(s, 0), c.listing_or_reason);
        } else {
            EXPECT_EQ(fault.setting, DriveFault::Setting::cwd);
            EXPECT_EQ(fault.reason, c.listing_or_reason);
        }
    }
}

// A walk reads each directory once, however often the path comes back to it:
// a record that leads back to the root, looked for in the root's last
// sector, costs the reads of one walk of the root for a path of any length.
TEST(CdImage, AWalkReadsEachDirectoryOnce) {
    constexpr uint32_t root_bytes = 64 * 2048;
    MemoryImage image = disc(root_sector + 70, root_bytes);
    const uint64_t root = uint64_t{root_sector} * 2048;
    const std::string dot(1, '\0');
    const std::string dot_dot(1, '\1');
    put_records(image, root,
                {record({dot, 2, root_sector, root_bytes}),
                 record({dot_dot, 2, root_sector, root_bytes}), record({"FILE.TXT;1", 0, 25, 0})});
    // The last of the root's 64 sectors, so a search for SUB or INNERDIR has to pass through all
    // of them. SUB names the root's own sector, so each step into it arrives at the root again.
    put_records(image, root + root_bytes - 2048,
                {record({"SUB", cd_directory, root_sector, root_bytes}),
                 record({"INNERDIR", cd_directory, root_sector + 64, 2048})});
    put_records(image, root + root_bytes,
                {record({dot, 2, root_sector + 64, 2048}),
                 record({dot_dot, 2, root_sector, root_bytes}), record({"INNER.TXT;1", 0, 25, 0})});
    // Sets the image's read counter to zero before the walk, so that each result is the cost of
    // one path alone. The listing is checked too, since a walk that went wrong could also be
    // cheap.
    const auto reads_of = [&image](const std::vector<std::string>& path, const char* listing) {
        DirectorySnapshot s;
        DriveFault fault;
        image.reads = 0;
        EXPECT_TRUE(cdrom::read_directory(image, DosPath{path}, s, fault)) << fault.reason;
        EXPECT_EQ(s.size(), 1U);
        EXPECT_EQ(s.size() == 1 ? name_of(s, 0) : "", listing);
        return image.reads;
    };
    const int one_step = reads_of({"SUB"}, "FILE    TXT");
    // Sixty-five steps cost the same as one; a walk that read the root anew for each step would
    // cost many times more.
    EXPECT_EQ(reads_of(std::vector<std::string>(65, "SUB"), "FILE    TXT"), one_step);
    EXPECT_EQ(reads_of({"sub", "..", "SUB", ".", "SUB"}, "FILE    TXT"), one_step);
    const int inner = reads_of({"INNERDIR"}, "INNER   TXT");
    EXPECT_EQ(reads_of({"SUB", "SUB", "INNERDIR"}, "INNER   TXT"), inner);
    // Shows that the counter does see the search: finding SUB in the last sector costs more than
    // listing the root with no path.
    EXPECT_GT(one_step, reads_of({}, "FILE    TXT"));
}

// A directory is read no further than the volume its descriptor sizes: a
// root that claims more than the volume holds ends at the volume's end,
// whatever the image holds after it. A size that does not reach past the
// descriptors is none.
TEST(CdImage, ADirectoryEndsWithTheVolume) {
    constexpr uint32_t root_bytes = 8 * 2048;
    MemoryImage image = disc(root_sector + 10, root_bytes);
    const uint64_t root = uint64_t{root_sector} * 2048;
    put_records(image, root,
                {record({std::string(1, '\0'), 2, root_sector, root_bytes}),
                 record({std::string(1, '\1'), 2, root_sector, root_bytes}),
                 record({"FIRST.TXT;1", 0, 25, 0})});
    // The second file lies in the root's second sector, so its presence in the listing tells
    // whether the read went past the first.
    put_records(image, root + 2048, {record({"SECOND.TXT;1", 0, 25, 0})});
    const struct {
        uint32_t volume_sectors;
        std::vector<std::string> listing;
    } cases[] = {
        {root_sector + 1, {"FIRST   TXT"}},
        {root_sector + 2, {"FIRST   TXT", "SECOND  TXT"}},
        {root_sector + 10, {"FIRST   TXT", "SECOND  TXT"}},
        {0, {"FIRST   TXT", "SECOND  TXT"}},
        {17, {"FIRST   TXT", "SECOND  TXT"}},
    };
    for (const auto& c : cases) {
        // Rewrites the volume size in the primary descriptor of the same image. A size of
        // root_sector + 1 leaves the root one sector and hides SECOND.TXT. A size of 17 ends right
        // after the descriptor in sector 16, so it is ignored like 0 and both files appear.
        put_both32(image.bytes.data() + 16 * 2048 + 80, c.volume_sectors);
        DirectorySnapshot s;
        DriveFault fault;
        ASSERT_TRUE(cdrom::read_directory(image, DosPath{}, s, fault)) << fault.reason;
        std::vector<std::string> names;
        for (std::size_t i = 0; i < s.size(); ++i) {
            names.push_back(name_of(s, i));
        }
        EXPECT_EQ(names, c.listing) << c.volume_sectors;
    }
}

} // namespace
