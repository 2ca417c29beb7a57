// drivelist over host directories: short names in directory order, and the
// drive letters that DOS_DRIVE_A ... DOS_DRIVE_Z set up.
#include "tests/e2e/transcript.h"
#include "tests/support/listing_text.h"
#include "tests/support/run_process.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using e2e::host_order;
using e2e::padded;

using transcript::end_of_input_report;
using transcript::prompt;

// The listing line of an 11-byte name "NAME    EXT": "NAME     EXT", cut
// at a "$" as the listing's text ends there.
std::string line_of(const std::string& name11) {
    const std::string line = transcript::listing_line(name11);
    const auto dollar = line.find('$');
    return dollar == std::string::npos ? line : line.substr(0, dollar) + "\r\n";
}

// Runs drivelist with the drive settings given (every other one removed)
// and returns its output without the report's last line, the failure point;
// its standard error must be err.
std::string run_drivelist(const std::string& input, const std::string& cwd,
                          const std::map<std::string, std::string>& drives = {},
                          const std::string& err = "") {
    e2e::ProcessOptions options;
    options.input = input;
    options.cwd = cwd;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string name = std::string("DOS_DRIVE_") + letter;
        const auto it = drives.find(name);
        if (it == drives.end()) {
            options.unset.push_back(name);
        } else {
            options.env.emplace_back(name, it->second);
        }
        options.unset.push_back(std::string("DOS_CWD_") + letter);
    }
    const e2e::ProcessResult result = e2e::run_process(DRIVELIST_PATH, options);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.err, err);
    return e2e::without_pc_line(result.out);
}

// What the search probe finds on a drive: one line per match, the drive
// byte, the 11 name bytes, the attribute and the size.
std::string run_probe(const std::string& drive, const std::string& cwd,
                      const std::map<std::string, std::string>& drives = {}) {
    e2e::ProcessOptions options;
    options.cwd = cwd;
    options.wrapper = {std::string(TEST_PROGRAMS_DIR) + "/search_probe"};
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        options.unset.push_back(std::string("DOS_DRIVE_") + letter);
        options.unset.push_back(std::string("DOS_CWD_") + letter);
    }
    for (const auto& [name, value] : drives) {
        options.env.emplace_back(name, value);
    }
    const e2e::ProcessResult result = e2e::run_process(drive, options);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.exit_status, 0);
    return result.out;
}

// What drivelist shows for the typed drive numbers, each with its listing.
std::string session(const std::vector<std::pair<std::string, std::string>>& listings) {
    std::string out;
    for (const auto& [typed, lines] : listings) {
        out += prompt + typed + "\r\n" + lines + "\r\n";
    }
    return out + prompt + "\r\n" + end_of_input_report;
}

TEST(DrivesHost, LongNamesAreListedAsShortNamesInDirectoryOrder) {
    e2e::TempDir dir;
    // Names whose short name does not depend on the order they come in.
    const std::map<std::string, std::string> fixed = {
        {"index.html", "INDEX~1.HTM"},
        {"a..b", "A~1.B"},
        {"file.tar.gz", "FILETA~1.GZ"},
        {"x,y;z=w[1].txt", "X_Y_Z_~1.TXT"},
        {"with space.txt", "WITHSP~1.TXT"},
        {"  lead.txt", "LEAD~1.TXT"},
        {"12345678.1234", "123456~1.123"},
        {"ABCDEFGHI", "ABCDEF~1"},
        {"name.", "NAME"},
        {"MiXeD", "MIXED"},
        {"~tilde.txt", "~TILDE.TXT"},
        {"A$B.TXT", "A$B.TXT"},
        {"prn.txt", "PRN~1.TXT"},
        {"longnamed.txt", "LONGNA~2.TXT"},
        {"LONGNA~1.TXT", "LONGNA~1.TXT"},
        {"ctl\x01\x1B[2J.txt", "CTL___~1.TXT"},
        {"del\x7F", "DEL_~1"},
    };
    for (const auto& [name, short_name] : fixed) {
        dir.write_file(name);
    }
    for (int i = 1; i <= 12; ++i) {
        dir.write_file("longfilename" + std::to_string(i) + ".txt");
    }
    dir.write_file("README");
    dir.write_file("readme");
    dir.write_file(".profile");
    std::filesystem::create_directory(dir.path() + "/subdir");

    // The long file names take ~1, ~2, ... in the order the host lists them,
    // and of README and readme the first keeps the name.
    const std::string tails[] = {"LONGFI~1", "LONGFI~2", "LONGFI~3", "LONGFI~4",
                                 "LONGFI~5", "LONGFI~6", "LONGFI~7", "LONGFI~8",
                                 "LONGFI~9", "LONGF~10", "LONGF~11", "LONGF~12"};
    std::map<std::string, std::string> stored;
    for (const auto& [name, short_name] : fixed) {
        stored[e2e::stored_name(name)] = short_name;
    }
    int long_names = 0;
    bool readme_seen = false;
    std::vector<std::string> names11;
    for (const std::string& name : host_order(dir.path())) {
        if (stored.count(name) != 0) {
            names11.push_back(padded(stored.at(name)));
        } else if (name.rfind("longfilename", 0) == 0) {
            names11.push_back(padded(tails[long_names++] + ".TXT"));
        } else if (name == "README" || name == "readme") {
            names11.push_back(padded(readme_seen ? "README~1" : "README"));
            readme_seen = true;
        }
    }
    ASSERT_EQ(long_names, 12);
    // Regular files are known from the directory alone, without a stat, so
    // their entries carry no size.
    std::string found, lines;
    for (const std::string& name11 : names11) {
        found += "3 " + name11 + " 20 0\n";
        lines += line_of(name11);
    }
    EXPECT_EQ(run_probe("0", dir.path()), found + "end\n");
    EXPECT_EQ(run_drivelist("3\n", dir.path()), session({{"3", lines}}));
}

TEST(DrivesHost, DriveLettersReachTheDirectoriesSetForThem) {
    e2e::TempDir a, b, c, empty;
    a.write_file("IN_A.TXT");
    b.write_file("IN_B.TXT");
    c.write_file("IN_C.TXT");
    const std::map<std::string, std::string> drives = {
        {"DOS_DRIVE_A", a.path()},
        {"DOS_DRIVE_B", b.path()},
        {"DOS_DRIVE_E", empty.path()},
        {"DOS_DRIVE_F", ""},
        {"DOS_DRIVE_G", a.path() + "/missing"},
        {"DOS_DRIVE_H", a.path() + "/IN_A.TXT"}, // a file that holds no FAT volume
    };
    const struct {
        const char* drive;
        std::string found;
    } probes[] = {{"1", "1 IN_A    TXT 20 0\n"},
                  {"2", "2 IN_B    TXT 20 0\n"},
                  {"0", "3 IN_C    TXT 20 0\n"},
                  {"3", "3 IN_C    TXT 20 0\n"},
                  {"4", ""},
                  {"5", ""},
                  {"6", ""},
                  {"7", ""},
                  {"8", ""},
                  {"26", ""},
                  {"27", ""}};
    for (const auto& p : probes) {
        EXPECT_EQ(run_probe(p.drive, c.path(), drives), p.found + "end\n") << p.drive;
    }
    const std::string in_a = "IN_A     TXT\r\n", in_b = "IN_B     TXT\r\n",
                      in_c = "IN_C     TXT\r\n";
    const std::string err =
        "drivelist: DOS_DRIVE_G=" + a.path() +
        "/missing: No such file or directory\n"
        "drivelist: DOS_DRIVE_H=" +
        a.path() + "/IN_A.TXT: too short for a disk image: less than one 512-byte sector\n";
    EXPECT_EQ(run_drivelist("1\n2\n0\n3\n257\n4\n5\n6\n7\n8\n26\n", c.path(), drives, err),
              session({{"1", in_a},
                       {"2", in_b},
                       {"0", in_c},
                       {"3", in_c},
                       {"257", in_a},
                       {"4", ""},
                       {"5", ""},
                       {"6", ""},
                       {"7", ""},
                       {"8", ""},
                       {"26", ""}}));
}

TEST(DrivesHost, DriveCCanBeSetElsewhereOrToNothing) {
    e2e::TempDir cwd, other;
    cwd.write_file("HERE.TXT");
    other.write_file("THERE.TXT");
    EXPECT_EQ(run_drivelist("0\n3\n", cwd.path(), {{"DOS_DRIVE_C", other.path()}}),
              session({{"0", "THERE    TXT\r\n"}, {"3", "THERE    TXT\r\n"}}));
    EXPECT_EQ(run_drivelist("0\n3\n", cwd.path(), {{"DOS_DRIVE_C", ""}}),
              session({{"0", ""}, {"3", ""}}));
}

} // namespace
