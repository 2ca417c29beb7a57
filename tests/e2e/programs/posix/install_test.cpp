// Installs the build into a temporary prefix and runs what was installed:
// the programs in bin/ and their manual pages in share/man/man1/, as a
// Linux system keeps them.
// One test: ctest runs each test in its own process, and installs from one
// build tree should not run side by side (they share its install manifest).
#include "tests/e2e/transcript.h"
#include "tests/support/run_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

e2e::ProcessResult install_into(const std::string& prefix) {
    // cmake --install BUILD --prefix PREFIX: the prefix goes last, as the path.
    e2e::ProcessOptions options;
    options.wrapper = {CMAKE_EXECUTABLE, "--install", INSTALLED_BUILD_DIR, "--prefix"};
    options.timeout_seconds = 120;
    return e2e::run_process(prefix, options);
}

e2e::ProcessResult run_installed(const std::string& prefix, const std::string& program,
                                 const std::string& input) {
    e2e::ProcessOptions options;
    options.input = input;
    options.cwd = prefix;
    options.env = {{"ASAN_OPTIONS", "verify_asan_link_order=0"}};
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        options.unset.push_back(std::string("DOS_DRIVE_") + letter);
    }
    return e2e::run_process(prefix + "/bin/" + program, options);
}

std::string first_line(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

TEST(Install, PutsProgramsAndManualPagesUnderThePrefixAndTheInstalledProgramsRun) {
    const e2e::TempDir prefix;
    const auto install = install_into(prefix.path());
    ASSERT_FALSE(install.timed_out);
    ASSERT_EQ(install.exit_status, 0) << install.out << install.err;

    for (const char* program : {"drivelist", "timedate"}) {
        SCOPED_TRACE(program);
        const std::string path = prefix.path() + "/bin/" + program;
        ASSERT_TRUE(fs::is_regular_file(path));
        EXPECT_NE(fs::status(path).permissions() & fs::perms::owner_exec, fs::perms::none);
        // The page is installed and is the page of this program.
        std::string title = program;
        for (char& c : title) {
            c = static_cast<char>(c - 'a' + 'A');
        }
        const std::string page = prefix.path() + "/share/man/man1/" + program + ".1";
        ASSERT_TRUE(fs::is_regular_file(page));
        EXPECT_EQ(first_line(page).rfind(".TH " + title + " 1 ", 0), 0u) << first_line(page);
    }

    const auto timedate = run_installed(prefix.path(), "timedate", "");
    ASSERT_FALSE(timedate.timed_out);
    static const std::regex timedate_output(
        "[0-2][0-9]:[0-5][0-9]:[0-5][0-9]\\.[0-9][0-9]\r\n"
        "THE TIME IS [ 12][0-9]:[ 1-5][0-9]:[ 1-5][0-9]\\.[ 1-9][0-9]\r\n"
        "(SUNDAY   |MONDAY   |TUESDAY  |WEDNESDAY|THURSDAY |FRIDAY   |SATURDAY )"
        "[ 1][0-9]/[ 1-3][0-9]/1985\r\n"
        "Stop - Program terminated\\.\r\n");
    EXPECT_TRUE(std::regex_match(timedate.out, timedate_output)) << timedate.out;
    EXPECT_EQ(timedate.err, "");
    EXPECT_EQ(timedate.exit_status, 0);

    const auto drivelist = run_installed(prefix.path(), "drivelist", "");
    ASSERT_FALSE(drivelist.timed_out);
    static const std::regex failure_point_line("PC = [0-9A-F]{4}: [0-9A-F]{4}; SS = [0-9A-F]{4}, "
                                               "FP = [0-9A-F]{4}, SP = [0-9A-F]{4}\r\n");
    const std::string before = transcript::prompt + "\r\n" + transcript::end_of_input_report;
    EXPECT_EQ(drivelist.out.substr(0, before.size()), before) << drivelist.out;
    EXPECT_TRUE(std::regex_match(
        drivelist.out.substr(std::min(before.size(), drivelist.out.size())), failure_point_line))
        << drivelist.out;
    EXPECT_EQ(drivelist.err, "");
    EXPECT_EQ(drivelist.exit_status, 1);
}

} // namespace
