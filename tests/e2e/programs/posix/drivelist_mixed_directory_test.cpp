// drivelist over a directory holding what only Linux file systems hold
// beside regular files: a FIFO and symbolic links, dangling among them.
#include "tests/e2e/transcript.h"
#include "tests/support/listing_text.h"
#include "tests/support/run_process.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using transcript::listing_line_of;
using transcript::prompt;

class DrivelistMixedDirectory : public ::testing::Test {
  protected:
    DrivelistMixedDirectory() {
        dir.write_file("LETTER.TXT");
        dir.write_file("PAYROLL.DAT");
        dir.write_file("README");
    }

    e2e::ProcessResult run(const std::string& input) {
        e2e::ProcessOptions options;
        options.input = input;
        options.cwd = dir.path();
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            options.unset.push_back(std::string("DOS_DRIVE_") + letter);
        }
        e2e::ProcessResult result = e2e::run_process(DRIVELIST_PATH, options);
        EXPECT_FALSE(result.timed_out);
        return result;
    }

    e2e::TempDir dir;
};

TEST_F(DrivelistMixedDirectory, ListsOnlyTheOrdinaryFilesOfAMixedDirectory) {
    namespace fs = std::filesystem;
    dir.write_file(".profile");
    dir.write_file("long file name.txt");
    fs::create_directory(dir.path() + "/SUBDIR");
    fs::create_symlink("LETTER.TXT", dir.path() + "/LINK.TXT");
    fs::create_symlink("SUBDIR", dir.path() + "/DIRLINK");
    fs::create_symlink("MISSING", dir.path() + "/DANGLING");
    ASSERT_EQ(mkfifo((dir.path() + "/FIFO").c_str(), 0600), 0);

    // Regular files and the link to one, in the directory's own order; the
    // long name is shown by its short name.
    std::string lines;
    DIR* d = opendir(dir.path().c_str());
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        struct stat st {};
        if (name[0] == '.' || stat((dir.path() + "/" + name).c_str(), &st) != 0 ||
            !S_ISREG(st.st_mode)) {
            continue;
        }
        lines += name == "long file name.txt" ? "LONGFI~1 TXT\r\n" : listing_line_of(name);
    }
    closedir(d);

    const auto result = run("3\n");
    EXPECT_EQ(e2e::without_pc_line(result.out), prompt + "3\r\n" + lines + "\r\n" + prompt +
                                                    "\r\n" + transcript::end_of_input_report);
    EXPECT_EQ(lines.size(), 5 * 14u);
}

} // namespace
