// Installs the Windows build into a temporary prefix and runs what was
// installed: the programs, as bin\drivelist.exe and bin\timedate.exe, with
// nothing beside them (the manual pages go in the zip archive as text).
// One test: ctest runs each test in its own process, and installs from one
// build tree should not run side by side (they share its install manifest).
#include "tests/e2e/transcript.h"
#include "tests/support/run_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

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
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        options.unset.push_back(std::string("DOS_DRIVE_") + letter);
    }
    return e2e::run_process(prefix + "/bin/" + program + ".exe", options);
}

TEST(Install, PutsTheProgramsAloneUnderThePrefixAndTheInstalledProgramsRun) {
    const e2e::TempDir prefix;
    const auto install = install_into(prefix.path());
    ASSERT_FALSE(install.timed_out);
    ASSERT_EQ(install.exit_status, 0) << install.out << install.err;

    // The programs and nothing else: no DLL, no manual page.
    std::vector<std::string> installed;
    for (const auto& entry : fs::recursive_directory_iterator(prefix.path())) {
        if (entry.is_regular_file()) {
            installed.push_back(fs::relative(entry.path(), prefix.path()).generic_string());
        }
    }
    std::sort(installed.begin(), installed.end());
    EXPECT_EQ(installed, (std::vector<std::string>{"bin/drivelist.exe", "bin/timedate.exe"}));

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
