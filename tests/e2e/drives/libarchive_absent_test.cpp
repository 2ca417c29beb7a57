// drivelist built without libarchive (the cross builds, Windows): a 7z,
// LHA, CAB or tar archive is known by its signature and refused in one
// line; ZIP and ARJ, read by drivelist's own readers, are tested in
// archives_test.cpp.
#include "tests/e2e/fat_tools.h"
#include "tests/support/lha_writer.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(DrivesLibarchiveAbsent, EachFamilyIsRefusedInOneLine) {
    e2e::TempDir dir;
    std::string tar(1024, '\0');
    tar.replace(0, 5, "A.TXT");
    tar.replace(257, 6, std::string("ustar\0", 6));
    const struct {
        const char* file;
        std::string bytes;
        const char* family;
    } cases[] = {
        {"/a.7z", std::string("7z\xBC\xAF\x27\x1C", 6) + std::string(26, '\0'), "7z"},
        {"/a.cab", "MSCF" + std::string(60, '\0'), "CAB"},
        {"/a.lzh", lha::archive({{"A.TXT", "data"}}, 0), "LHA"},
        {"/a.tar", tar, "tar"},
        {"/a.tgz", std::string("\x1F\x8B\x08", 3) + std::string(20, '\0'), "tar"},
    };
    for (const auto& c : cases) {
        const std::string path = dir.path() + c.file;
        std::ofstream(path, std::ios::binary) << c.bytes;
        const fat_tools::Outcome o =
            fat_tools::run_drivelist("4\n", {{"DOS_DRIVE_D", path}}, dir.path());
        EXPECT_EQ(o.out, fat_tools::session({{"4", ""}})) << c.file;
        EXPECT_EQ(o.err, "drivelist: DOS_DRIVE_D=" + path + ": a " + c.family +
                             " archive, which this build of drivelist does not read\n")
            << c.file;
    }
}

} // namespace
