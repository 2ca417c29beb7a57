// The host's files as the drive kinds open them: an image file by its path,
// with the reasons it cannot be one, and the files beside another.
#include "dos/host/drives/host_files.h"
#include "tests/support/run_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace dos::host;

TEST(HostFiles, AnImageFileIsReadByItsPathAndTheOthersAreRefused) {
    e2e::TempDir dir;
    dir.write_file("disk.img", "0123456789");
    // Writing this file also makes the folder sub, which is opened further down as if it were an
    // image.
    dir.write_file("sub/inner.img");

    const ImageFileOpen disk = open_image_file(dir.path() + "/disk.img");
    ASSERT_EQ(disk.refusal, ImageFileOpen::Refusal::none);
    ASSERT_NE(disk.file, nullptr);
    EXPECT_EQ(disk.file->size(), 10u);
    uint8_t bytes[4] = {};
    // The range must lie wholly inside the 10 bytes: 6 + 4 stops exactly at the end, while 7 + 4 =
    // 11 fails although three bytes remain.
    ASSERT_TRUE(disk.file->read(6, bytes, 4));
    EXPECT_EQ(std::string(bytes, bytes + 4), "6789");
    EXPECT_FALSE(disk.file->read(7, bytes, 4)) << "a read past the end";

    const ImageFileOpen missing = open_image_file(dir.path() + "/gone.img");
    EXPECT_EQ(missing.refusal, ImageFileOpen::Refusal::cannot_open);
    EXPECT_EQ(missing.file, nullptr);
    EXPECT_EQ(missing.reason, "No such file or directory");

    const ImageFileOpen folder = open_image_file(dir.path() + "/sub");
    EXPECT_EQ(folder.refusal, ImageFileOpen::Refusal::not_regular);
    EXPECT_EQ(folder.file, nullptr);
}

TEST(HostFiles, TheFilesBesideOneAreTheRegularFilesOfItsFolder) {
    e2e::TempDir dir;
    dir.write_file("set/child.chd");
    dir.write_file("set/Parent.CHD");
    dir.write_file("set/deeper/other.chd");
    dir.write_file("elsewhere/far.chd");

    // The test doesn't rely on the order of the list, so it sorts it; 'P' comes before 'c' by byte
    // value, hence Parent.CHD leads in expected. The starting file is listed too, those in deeper
    // and elsewhere are not.
    std::vector<std::string> found = files_beside(dir.path() + "/set/child.chd");
    std::sort(found.begin(), found.end());
    const std::vector<std::string> expected = {dir.path() + "/set/Parent.CHD",
                                               dir.path() + "/set/child.chd"};
    EXPECT_EQ(found, expected);
    // The match ignores case, and the path returned has the spelling on disk, not the one asked
    // for.
    EXPECT_EQ(file_beside(dir.path() + "/set/child.chd", "PARENT.chd"),
              dir.path() + "/set/Parent.CHD");
    EXPECT_TRUE(files_beside(dir.path() + "/none/x.chd").empty());
}

} // namespace
