// The programs' command line: --help and --version answer before the
// console run-time starts, and any other argument changes nothing.
#include "tests/e2e/transcript.h"
#include "tests/support/listing_text.h"
#include "tests/support/required_tools.h"
#include "tests/support/run_process.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

namespace {

// Compared whole with standard output, so each space and line end counts and a change to the
// program's help must be repeated here. These lines end in a bare LF, unlike the CR LF of a
// session, because the answer comes before the console run-time starts.
const std::string drivelist_help =
    "Usage: drivelist [--help | --version]\n"
    "Ask for a DOS drive number (the prompt DRIVE NUMBER), read one integer in free\n"
    "form, list the ordinary files of that drive's current directory as 8+3 names\n"
    "and ask again, until the input ends or is refused, or Ctrl-C is pressed.\n"
    "Standard input and standard output only, with DOS line ends (CR LF).\n"
    "Any other argument is ignored, as a DOS program ignores its command tail.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Drives, from the environment:\n"
    "  DOS_DRIVE_A .. DOS_DRIVE_Z  what stands behind each drive letter: a directory,\n"
    "                              or a file holding a FAT12, FAT16 or FAT32 disk\n"
    "                              image (read only): a volume, a DOS 1.x floppy\n"
    "                              or a disk with an MBR or a GPT, bare or in a\n"
    "                              VHD (fixed or dynamic) or qcow2 (versions 2\n"
    "                              and 3), or a floppy recorded by ImageDisk\n"
    "                              (.imd) or Teledisk (.td0); refused: a\n"
    "                              differencing VHD, a qcow2 with a backing file,\n"
    "                              encryption or unknown features, a Teledisk\n"
    "                              of version 1.x compressed; or a CD image (ISO\n"
    "                              9660 or High Sierra, in 2048- or raw 2352-byte\n"
    "                              sectors), a cue sheet, a CloneCD .ccd, an\n"
    "                              Alcohol .mds or a Nero .nrg; or a CHD\n"
    "                              (version 5) of a hard disk or a CD, its hunks\n"
    "                              of zlib, lzma, huff, flac, zstd, cdzl, cdlz,\n"
    "                              cdfl or cdzs, a child with its parent beside\n"
    "                              it; refused: other versions, a damaged map, a\n"
    "                              parent not found; or an archive (read only,\n"
    "                              its directory only): ZIP (Zip64,\n"
    "                              self-extracting), ARJ, 7z, LHA, CAB or tar\n"
    "                              (bare, gzip, bzip2, xz), each directory's files\n"
    "                              in the archive's order, named as a host\n"
    "                              directory's are; refused: an encrypted 7z\n"
    "                              header, a later part of a multi-volume\n"
    "                              archive; drive C is the current directory when\n"
    "                              DOS_DRIVE_C is not set\n"
    "  DOS_CWD_A .. DOS_CWD_Z      the current directory of each drive\n"
    "  DOS_CODEPAGE                the code page of names, screen and keyboard:\n"
    "                              437 (the default), 850, 852 or 866, written as\n"
    "                              these digits; any other value (0437, +437) gives\n"
    "                              437 and a warning on standard error\n"
    "\n"
    "Exit status:\n"
    "  0  --help or --version\n"
    "  1  the run-time error report (bad input, or the end of the input),\n"
    "     \"Not Enough Memory\", or a write error on standard output\n"
    "  killed by SIGINT after Ctrl-C or Ctrl-Break, by SIGPIPE when standard output\n"
    "  is a pipe that was closed\n"
    "\n"
    "The manual page: man drivelist (man/drivelist.1 in the source tree)\n";

// Same byte-for-byte rule as the text above. The status list differs from drivelist's: timedate
// also gives 0 when it stops normally, while drivelist gives 0 for --help or --version alone.
const std::string timedate_help =
    "Usage: timedate [--help | --version]\n"
    "Write the time of day as a bare line, then THE TIME IS with the time read\n"
    "again, then the day of the week with the month, the day and the year 1985,\n"
    "and stop with \"Stop - Program terminated.\".\n"
    "Standard output only, with DOS line ends (CR LF); the host's local time (TZ).\n"
    "Any other argument is ignored, as a DOS program ignores its command tail.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Exit status:\n"
    "  0  the program stopped normally, or --help or --version\n"
    "  1  a run-time error report, \"Not Enough Memory\", or a write error on\n"
    "     standard output\n"
    "  killed by SIGINT after Ctrl-C or Ctrl-Break, by SIGPIPE when standard output\n"
    "  is a pipe that was closed\n"
    "\n"
    "The manual page: man timedate (man/timedate.1 in the source tree)\n";

// PROJECT_VERSION_TEXT has to be a string literal macro: the three pieces are joined by the
// compiler as adjacent literals, and the line would not compile with a number or a variable in the
// middle.
const std::string drivelist_version = "drivelist (dosconsole) " PROJECT_VERSION_TEXT "\n";
const std::string timedate_version = "timedate (dosconsole) " PROJECT_VERSION_TEXT "\n";

// Runs words[0] (after the wrapper's own words) with the rest of words as its
// arguments: run_process puts its path last, so the program and all but its
// last argument join the wrapper.
e2e::ProcessResult run_words(std::vector<std::string> words, e2e::ProcessOptions options) {
    // words must hold at least the program, since back() and pop_back() are undefined on an empty
    // vector. The copy is taken before pop_back() destroys the element. For {timedate, --help} the
    // wrapper gains timedate and --help goes last as the path; for {timedate} alone the wrapper
    // stays as it was and the program itself is the path.
    const std::string last = words.back();
    words.pop_back();
    // Appended at the end, so that a wrapper such as faketime keeps its own options in front of
    // the program it is to start.
    options.wrapper.insert(options.wrapper.end(), words.begin(), words.end());
    return e2e::run_process(last, options);
}

// drivelist in dir, typing input, with no drive settings.
e2e::ProcessResult run_drivelist(const std::vector<std::string>& args, const std::string& dir,
                                 const std::string& input) {
    e2e::ProcessOptions options;
    options.input = input;
    options.cwd = dir;
    // Settings inherited from the tester's environment would change what the drives show. With
    // DOS_DRIVE_C unset, drive C is the current directory, which is dir, so typing 3 lists the
    // files the test wrote there.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        options.unset.push_back(std::string("DOS_DRIVE_") + letter);
    }
    std::vector<std::string> words = {DRIVELIST_PATH};
    words.insert(words.end(), args.begin(), args.end());
    return run_words(words, options);
}

// The file and the waiting input are bait: if a session did start, its prompt and listing would
// appear in the output and break the exact comparison with the expected text.
TEST(CommandLine, HelpAndVersionWriteTheirTextAndExitWithoutStartingASession) {
    e2e::TempDir dir;
    dir.write_file("LETTER.TXT");
    const struct {
        const char* program;
        std::vector<std::string> args;
        // A reference to one of the constants above, which outlive the table, so the long help
        // texts are not copied for each row.
        const std::string& expected;
    } cases[] = {
        {DRIVELIST_PATH, {"--help"}, drivelist_help},
        {DRIVELIST_PATH, {"--version"}, drivelist_version},
        {TIMEDATE_PATH, {"--help"}, timedate_help},
        {TIMEDATE_PATH, {"--version"}, timedate_version},
        // Anywhere among other arguments; the first of the two counts.
        {DRIVELIST_PATH, {"3", "--version", "--help"}, drivelist_version},
        {TIMEDATE_PATH, {"/?", "--help", "--version"}, timedate_help},
    };
    for (const auto& c : cases) {
        std::vector<std::string> words = {c.program};
        words.insert(words.end(), c.args.begin(), c.args.end());
        e2e::ProcessOptions options;
        options.input = "3\n"; // never read
        options.cwd = dir.path();
        const auto result = run_words(words, options);
        // Names the failing row by its program and first argument, so each row needs at least one
        // argument. It comes before the checks because it covers only what follows it in the
        // scope.
        SCOPED_TRACE(std::string(c.program) + " " + c.args[0]);
        // Fatal, unlike the checks below it: the output and status of a run that was cut short
        // would say nothing about the answer.
        ASSERT_FALSE(result.timed_out);
        EXPECT_EQ(result.out, c.expected);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.exit_status, 0);
    }
}

// On Linux a write to /dev/full fails with ENOSPC, which gives the "No space left on device" in
// the expected message. Both programs are tried with both options, four runs in all.
TEST(CommandLine, AnAnswerThatCannotBeWrittenEndsWithStatusOneAndAMessage) {
    for (const char* program : {DRIVELIST_PATH, TIMEDATE_PATH}) {
        for (const char* option : {"--help", "--version"}) {
            // The second sh becomes $0 of the script, so "$@" is just the program and its option.
            // exec puts the program in the shell's place, so the status is the program's own. Only
            // standard output is redirected; the message on standard error still reaches
            // result.err.
            const auto result =
                run_words({"/bin/sh", "-c", "exec \"$@\" >/dev/full", "sh", program, option}, {});
            // The message starts with the bare program name, not the path it was started by, so
            // directory and extension are taken off: a path ending in /drivelist gives drivelist.
            const std::string name = std::filesystem::path(program).stem().string();
            SCOPED_TRACE(name + " " + option);
            EXPECT_EQ(result.out, "");
            EXPECT_EQ(result.err, name + ": write error: No space left on device\n");
            EXPECT_EQ(result.exit_status, 1);
        }
    }
}

// Arguments that are neither --help nor --version, as a DOS user might type them.
const std::vector<std::vector<std::string>> ignored_arguments = {
    {"/?"}, {"-h"}, {"--hel"}, {"--HELP"}, {"-V"}, {"--", "--help"}, {"A:", "two words", ""},
};

// Among the arguments tried is --help after --, which no longer asks for the help, whereas 3 or /?
// in front of an option does not hide it, as the first test shows.
TEST(CommandLine, DrivelistIgnoresEveryOtherArgument) {
    e2e::TempDir dir;
    dir.write_file("LETTER.TXT");
    // The run without arguments is checked against the known transcript first, and fatally, so
    // that the loop cannot pass by comparing runs that are wrong in the same way.
    const auto plain = run_drivelist({}, dir.path(), "3\n");
    ASSERT_EQ(e2e::without_pc_line(plain.out),
              transcript::prompt + "3\r\n" + transcript::listing_line_of("LETTER.TXT") + "\r\n" +
                  transcript::prompt + "\r\n" + transcript::end_of_input_report);
    // Status 1 is the normal end here: after the listing the second prompt meets the end of the
    // input, which is a run-time error report.
    ASSERT_EQ(plain.exit_status, 1);
    for (const auto& args : ignored_arguments) {
        SCOPED_TRACE(args[0]);
        const auto result = run_drivelist(args, dir.path(), "3\n");
        // The raw outputs are compared, with the PC line that the check above goes round, so an
        // argument may not shift the reported addresses either.
        EXPECT_EQ(result.out, plain.out);
        EXPECT_EQ(result.err, plain.err);
        EXPECT_EQ(result.exit_status, plain.exit_status);
    }
}

// Runs timedate with its clock stopped. The test compares the outputs of several runs, and these
// show the time down to hundredths of a second, so a moving clock would make them differ.
class FrozenTimedate : public ::testing::Test {
  protected:
    void SetUp() override { e2e::require_tools({"faketime"}); }

    static e2e::ProcessResult run(const std::vector<std::string>& args) {
        e2e::ProcessOptions options;
        // Given to -f without a leading @, an absolute time stands still instead of running on
        // from there. The hour, minute, second, month and day are all below 10, which brings out
        // the padding in the output.
        options.wrapper = {"faketime", "-f", "1985-01-05 09:05:03"};
        // TZ fixes the local time the program prints, whatever the host's zone. faketime works by
        // preloading a library, and a program built with AddressSanitizer would refuse to start
        // when its own runtime is not loaded first; the option turns that check off.
        options.env = {{"TZ", "UTC"}, {"ASAN_OPTIONS", "verify_asan_link_order=0"}};
        std::vector<std::string> words = {TIMEDATE_PATH};
        words.insert(words.end(), args.begin(), args.end());
        // The command becomes faketime, -f, the time, timedate and then args, as run_words adds
        // its words after the wrapper's.
        return run_words(words, options);
    }
};

TEST_F(FrozenTimedate, IgnoresEveryOtherArgument) {
    const auto plain = run({});
    // One moment in two forms: the first line pads with zeros (09:05:03.00), the second with
    // blanks ( 9: 5: 3. 0), and so does the date. 5 January 1985 was a Saturday.
    ASSERT_EQ(plain.out, "09:05:03.00\r\nTHE TIME IS  9: 5: 3. 0\r\n"
                         "SATURDAY  1/ 5/1985\r\nStop - Program terminated.\r\n");
    // Unlike drivelist, timedate reads no input that could run out, so its plain run ends with
    // status 0.
    ASSERT_EQ(plain.exit_status, 0);
    for (const auto& args : ignored_arguments) {
        SCOPED_TRACE(args[0]);
        const auto result = run(args);
        EXPECT_EQ(result.out, plain.out);
        EXPECT_EQ(result.err, plain.err);
        EXPECT_EQ(result.exit_status, plain.exit_status);
    }
}

} // namespace
