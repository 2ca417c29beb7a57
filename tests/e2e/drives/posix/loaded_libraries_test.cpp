// The libraries of the CHD codecs (liblzma, libFLAC, libzstd) and
// libarchive are loaded by drivelist itself when a listing first needs
// one: the program names none of them for the dynamic loader (its ELF
// NEEDED entries, as readelf shows them), and a drive whose library cannot
// be loaded is refused in one line that names the library while the other
// drives list on.
#include "tests/e2e/fat_tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace fat_tools;

// The sonames in the NEEDED entries of readelf -d's text.
std::vector<std::string> needed_of(const std::string& dynamic_section) {
    std::vector<std::string> needed;
    const std::string mark = "(NEEDED)";
    std::stringstream text(dynamic_section);
    for (std::string line; std::getline(text, line);) {
        const std::size_t at = line.find(mark);
        const std::size_t open = line.find('[', at);
        const std::size_t close = line.rfind(']');
        if (at != std::string::npos && open != std::string::npos && close > open) {
            needed.push_back(line.substr(open + 1, close - open - 1));
        }
    }
    return needed;
}

TEST(DrivesLoadedLibraries, DrivelistNamesNoneOfTheDriveKindsLibrariesForTheLoader) {
    e2e::require_tools({"readelf"});
    if (HasFailure() || IsSkipped()) {
        return;
    }
    // Named without its directory, in it, so that a cross build's runner
    // takes it for readelf's file, not for a program to run under qemu.
    const std::string path = DRIVELIST_PATH;
    e2e::ProcessOptions options;
    options.cwd = path.substr(0, path.rfind('/'));
    options.env = {{"PATH", e2e::tool_path()}, {"LC_ALL", "C"}};
    options.wrapper = {"readelf", "-d", "-W"};
    const e2e::ProcessResult readelf = e2e::run_process(path.substr(path.rfind('/') + 1), options);
    ASSERT_EQ(readelf.exit_status, 0) << readelf.err;
    const std::vector<std::string> needed = needed_of(readelf.out);
    // The C library is always named: the entries were read.
    EXPECT_NE(std::find(needed.begin(), needed.end(), "libc.so.6"), needed.end())
        << testing::PrintToString(needed);
    // libbz2 came with the readers of libarchive's static archive.
    for (const char* soname : {"liblzma.so.5", "libFLAC.so.12", "libzstd.so.1", "libarchive.so.13",
                               "libogg.so.0", "libbz2.so.1.0"}) {
        EXPECT_EQ(std::find(needed.begin(), needed.end(), soname), needed.end())
            << soname << " in " << testing::PrintToString(needed);
    }
}

// Whether this build reads the drives of a library: the CHD codecs
// CHD_LIBRARY_CODECS names, libarchive where READS_LIBARCHIVE.
bool built_with(const std::string& codec) {
    if (codec == "libarchive") {
        return READS_LIBARCHIVE != 0;
    }
    return (std::string(" ") + CHD_LIBRARY_CODECS + " ").find(" " + codec + " ") !=
           std::string::npos;
}

// A directory whose libraries of those sonames are empty files: with it
// first in LD_LIBRARY_PATH, the dynamic loader finds them and cannot load
// them ("file too short").
TEST(DrivesLoadedLibraries, ADriveWhoseLibraryCannotBeLoadedIsRefusedInOneLine) {
    e2e::require_tools({"mkfs.fat", "mcopy", "chdman", "tar"});
    if (HasFailure() || IsSkipped()) {
        return;
    }
    e2e::TempDir dir;
    for (const char* soname : {"liblzma.so.5", "libFLAC.so.12", "libarchive.so.13"}) {
        dir.write_file(std::string("broken/") + soname, "");
    }
    const std::string image = make_image(dir.path(), "fat.img", {"1440"});
    dir.write_file("files/A.TXT", "data");
    tool({"mcopy", "-i", image, dir.path() + "/files/A.TXT", "::A.TXT"});
    tool({"tar", "cf", dir.path() + "/a.tar", "-C", dir.path() + "/files", "A.TXT"});
    const struct {
        const char* codec; // the library, as built_with names it
        const char* soname;
        std::string file;
    } cases[] = {
        {"lzma", "liblzma.so.5", dir.path() + "/lzma.chd"},
        {"flac", "libFLAC.so.12", dir.path() + "/flac.chd"},
        {"libarchive", "libarchive.so.13", dir.path() + "/a.tar"},
    };
    int tried = 0;
    for (const auto& c : cases) {
        if (!built_with(c.codec)) {
            continue;
        }
        ++tried;
        if (c.file.ends_with(".chd")) {
            tool({"chdman", "createhd", "-f", "-i", image, "-o", c.file, "-c", c.codec});
        }
        const Outcome o = run_drivelist("1\n2\n",
                                        {{"DOS_DRIVE_A", c.file},
                                         {"DOS_DRIVE_B", image},
                                         {"LD_LIBRARY_PATH", dir.path() + "/broken"}},
                                        dir.path());
        EXPECT_EQ(o.out, session({{"1", ""}, {"2", "A        TXT\r\n"}})) << c.soname;
        const std::string head =
            "drivelist: DOS_DRIVE_A=" + c.file + ": " + c.soname + " cannot be loaded: ";
        EXPECT_EQ(o.err.substr(0, head.size()), head) << o.err;
        EXPECT_GT(o.err.size(), head.size() + 1) << o.err; // the loader's reason
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
        EXPECT_TRUE(o.err.ends_with("\n")) << o.err;
    }
    if (tried == 0) {
        GTEST_SKIP() << "this build loads none of the libraries";
    }
}

} // namespace
