/*
 * Runs drivelist as a process of its own, types input at it and compares its standard output with
 * a transcript put together from the prompt, the echoed input, the listings and the closing error
 * report. The fixture fills a new directory with three files and clears the drive settings, so
 * that 3 lists this directory. The expected listing is read from the same directory, in the host's
 * order. Transcripts are compared through without_pc_line; the last test compares raw outputs
 * instead.
 */
#include "tests/e2e/transcript.h"
#include "tests/support/listing_text.h"
#include "tests/support/run_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using transcript::prompt;

// code_line brings its own leading blank: " 1274, Status  000E" gives "  Error Code 1274, Status
// 000E". The CR LF in front leaves an empty line when the echo has already ended its own.
std::string report(const std::string& message, const std::string& code_line) {
    return "\r\n? Error: " + message + "\r\n  Error Code" + code_line + "\r\n";
}
const std::string& eof_report = transcript::end_of_input_report;
using transcript::listing_line_of;

// The listing of dir, in the order the host's directory returns its entries.
std::string listing_of(const std::string& dir) {
    std::string lines;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // is_regular_file follows links, hence the separate test for them. drivelist does list a
        // link to a regular file, so this helper suits only directories without links.
        if (entry.is_regular_file() && !entry.is_symlink() && name[0] != '.') {
            lines += listing_line_of(name);
        }
    }
    // The empty line closes each listing and is all that a drive with no files shows.
    return lines + "\r\n";
}

class Drivelist : public ::testing::Test {
  protected:
    Drivelist() {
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
        // EXPECT, not ASSERT: a fatal check returns without a value, which this function cannot
        // do.
        EXPECT_FALSE(result.timed_out);
        return result;
    }

    e2e::TempDir dir;
};

TEST_F(Drivelist, ListsTheCurrentDirectoryAsDriveC) {
    const auto result = run("3\n");
    EXPECT_EQ(e2e::without_pc_line(result.out),
              prompt + "3\r\n" + listing_of(dir.path()) + prompt + "\r\n" + eof_report);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err, "");
}

// The read that meets the end of the input still writes CR LF, so one stands between the prompt
// and the report.
TEST_F(Drivelist, EndOfInputAtThePromptReportsEndOfFile) {
    const auto result = run("");
    EXPECT_EQ(e2e::without_pc_line(result.out), prompt + "\r\n" + eof_report);
    EXPECT_EQ(result.exit_status, 1);
}

// A refused entry ends the run at once, with no second prompt. 32768 is one more than a signed
// 16-bit integer holds; it shares its message with A but has a code of its own.
TEST_F(Drivelist, RefusedInputEndsWithItsReport) {
    struct Case {
        const char* input;
        std::string expected;
    };
    const std::string data_format = "Data format error in file USER";
    const Case cases[] = {
        {"A\n", prompt + "A\r\n" + report(data_format, " 1274, Status  000E")},
        {"32768\n", prompt + "32768\r\n" + report(data_format, " 1251, Status  000E")},
        {"*\n",
         prompt + "*\r\n" + report("List directed error in file USER", " 1283, Status  0011")},
    };
    for (const Case& c : cases) {
        const auto result = run(c.input);
        EXPECT_EQ(e2e::without_pc_line(result.out), c.expected) << c.input;
        EXPECT_EQ(result.exit_status, 1) << c.input;
    }
}

TEST_F(Drivelist, NullAndEmptyEntries) {
    const std::string c = listing_of(dir.path());
    struct Case {
        const char* input;
        std::string expected;
    };
    const Case cases[] = {
        // An empty line waits for another, with no new prompt.
        {"\n3\n", prompt + "\r\n3\r\n" + c + prompt + "\r\n"},
        // A null value in the first pass lists the default drive, C.
        {",\n", prompt + ",\r\n" + c + prompt + "\r\n"},
        {"/\n", prompt + "/\r\n" + c + prompt + "\r\n"},
        // A null value repeats the previous drive.
        {"3\n,\n", prompt + "3\r\n" + c + prompt + ",\r\n" + c + prompt + "\r\n"},
        // No drive 27: only the empty line.
        {"27\n", prompt + "27\r\n\r\n" + prompt + "\r\n"},
    };
    for (const Case& k : cases) {
        const auto result = run(k.input);
        // The end-of-input report is common to all cases and added here. PrintToString shows the
        // line ends in the input as escapes.
        EXPECT_EQ(e2e::without_pc_line(result.out), k.expected + eof_report)
            << ::testing::PrintToString(std::string(k.input));
        EXPECT_EQ(result.exit_status, 1);
    }
}

TEST_F(Drivelist, ValueBeforeEndOfInputIsListedThenEndOfFileWithoutReading) {
    // Drive E is not set up, so its listing is the empty line alone; the end
    // of the input is then reported without another read (no echo, no LF).
    const auto result = run("5");
    EXPECT_EQ(e2e::without_pc_line(result.out), prompt + "5\r\n\r\n" + prompt + eof_report);
    EXPECT_EQ(result.exit_status, 1);
}

// Compared raw, so the PC line must repeat too.
TEST_F(Drivelist, SameRunGivesTheSameReport) {
    const auto first = run("A\n");
    const auto second = run("A\n");
    EXPECT_EQ(first.out, second.out);
}

} // namespace
