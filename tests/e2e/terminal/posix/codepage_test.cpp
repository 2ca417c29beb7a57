// The OEM code page at a pseudo-terminal and through a pipe: image names
// from 80h shown as their characters in a UTF-8 locale and as "?" in the C
// locale, the DOS bytes unchanged through a pipe, typed characters taken as
// their code-page bytes, and DOS_CODEPAGE's warning.
#include "tests/e2e/case_names.h"
#include "tests/e2e/line_probe_report.h"
#include "tests/e2e/transcript.h"
#include "tests/support/listing_text.h"
#include "tests/support/required_tools.h"
#include "tests/support/run_process.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using e2e::exited_with;
using e2e::Process;
using e2e::ProcessResult;

using transcript::end_of_input_report;
using transcript::prompt;

// The entries of the image's root, as stored.
const std::vector<std::string> stored = {
    "CAF\x90    TXT", // CAFÉ
    "\x9B"
    "CENTS  TXT", // ¢, a C1 control byte if sent raw
    "\xC4\xC4"
    "BOX   TXT", // box drawing
    "\x05"
    "ES     TXT", // a first byte E5h, stored as 05h
    "\x80\x81\x9A\x9F\xA5\xE1\xFE\xFFTXT",
};

// The listing as DOS shows it: the bytes of the entries, E5h for 05h.
const std::string listed_bytes = "CAF\x90     TXT\r\n"
                                 "\x9B"
                                 "CENTS   TXT\r\n"
                                 "\xC4\xC4"
                                 "BOX    TXT\r\n"
                                 "\xE5"
                                 "ES      TXT\r\n"
                                 "\x80\x81\x9A\x9F\xA5\xE1\xFE\xFF TXT\r\n"
                                 "\r\n";

// The same on a UTF-8 terminal under code page 437.
const std::string listed_utf8 = "CAF\xC3\x89     TXT\r\n" // É
                                "\xC2\xA2"
                                "CENTS   TXT\r\n" // ¢
                                "\xE2\x94\x80\xE2\x94\x80"
                                "BOX    TXT\r\n" // ──
                                "\xCF\x83"
                                "ES      TXT\r\n"                                  // σ
                                "\xC3\x87\xC3\xBC\xC3\x9C\xC6\x92\xC3\x91\xC3\x9F" // ÇüÜƒÑß
                                "\xE2\x96\xA0\xC2\xA0 TXT\r\n" // ■, no-break space
                                "\r\n";

// Under 850, where E5h is Õ and 9Bh ø.
const std::string listed_utf8_850 = "CAF\xC3\x89     TXT\r\n"
                                    "\xC3\xB8"
                                    "CENTS   TXT\r\n"
                                    "\xE2\x94\x80\xE2\x94\x80"
                                    "BOX    TXT\r\n"
                                    "\xC3\x95"
                                    "ES      TXT\r\n"
                                    "\xC3\x87\xC3\xBC\xC3\x9C\xC6\x92\xC3\x91\xC3\x9F"
                                    "\xE2\x96\xA0\xC2\xA0 TXT\r\n"
                                    "\r\n";

// In the C locale: "?" for every byte from 80h.
const std::string listed_ascii = "CAF?     TXT\r\n"
                                 "?CENTS   TXT\r\n"
                                 "??BOX    TXT\r\n"
                                 "?ES      TXT\r\n"
                                 "???????? TXT\r\n"
                                 "\r\n";

// A 1.44 MB FAT12 image made by mkfs.fat whose root holds the entries, or
// an empty path if mkfs.fat is missing (the test has then failed, or is
// skipped under SKIP_TOOL_TESTS=1).
class Image {
  public:
    Image() {
        e2e::require_tools({"mkfs.fat"});
        if (!e2e::have_tool("mkfs.fat")) {
            return;
        }
        path_ = dir_.path() + "/names.img";
        e2e::ProcessOptions options;
        options.env = {{"PATH", e2e::tool_path()}};
        options.wrapper = {"mkfs.fat", "--invariant", "-C", path_};
        const e2e::ProcessResult made = e2e::run_process("1440", options);
        EXPECT_EQ(made.exit_status, 0) << made.err;
        // The root follows the boot sector and two FATs of 9 sectors.
        std::fstream image(path_, std::ios::in | std::ios::out | std::ios::binary);
        image.seekp(19 * 512);
        for (const std::string& name : stored) {
            std::string entry(32, '\0');
            entry.replace(0, 11, name);
            entry[11] = 0x20; // archive
            image.write(entry.data(), 32);
        }
    }
    const std::string& path() const { return path_; }

  private:
    e2e::TempDir dir_;
    std::string path_;
};

// drivelist on a pseudo-terminal with the environment given, drive A the
// image: types 1, Enter, then Ctrl-D to end the input.
ProcessResult list_at_terminal(const std::string& image, const std::vector<std::string>& env) {
    std::vector<std::string> args = {"-u",       "LANG",         "-u",
                                     "LC_CTYPE", "-u",           "LC_ALL",
                                     "-u",       "DOS_CODEPAGE", "DOS_DRIVE_A=" + image};
    args.insert(args.end(), env.begin(), env.end());
    args.emplace_back(DRIVELIST_PATH);
    Process p("/usr/bin/env", args, e2e::on_terminal());
    EXPECT_TRUE(p.started());
    EXPECT_TRUE(p.wait_for(prompt));
    EXPECT_TRUE(p.wait_for_raw());
    p.type("1\r");
    EXPECT_TRUE(p.wait_for_count(prompt, 2));
    EXPECT_TRUE(p.wait_for_raw());
    p.type("\x04\r");
    return p.finish();
}

std::string without_report(const ProcessResult& e) {
    EXPECT_TRUE(exited_with(e, 1)) << e.exit_status << "/" << e.signal;
    return e2e::without_pc_line(e.out);
}

std::string session(const std::string& listing) {
    return prompt + "1\r\n" + listing + prompt + "^Z\r\n" + end_of_input_report;
}

TEST(TerminalCodePage, ImageNamesShowAsTheirCharactersInAUtf8Locale) {
    const Image image;
    if (image.path().empty()) {
        return;
    }
    EXPECT_EQ(without_report(list_at_terminal(image.path(), {"LC_ALL=C.UTF-8"})),
              session(listed_utf8));
    EXPECT_EQ(without_report(list_at_terminal(image.path(), {"LANG=C.UTF-8"})),
              session(listed_utf8));
    EXPECT_EQ(
        without_report(list_at_terminal(image.path(), {"LC_ALL=C.UTF-8", "DOS_CODEPAGE=850"})),
        session(listed_utf8_850));
}

TEST(TerminalCodePage, TheCLocaleGetsNoByteAbove7F) {
    const Image image;
    if (image.path().empty()) {
        return;
    }
    // C, a locale that is not installed, and none at all.
    for (const std::vector<std::string>& env :
         {std::vector<std::string>{"LC_ALL=C"}, {"LANG=xx_YY.NOSUCHSET"}, {}}) {
        const std::string screen = without_report(list_at_terminal(image.path(), env));
        EXPECT_EQ(screen, session(listed_ascii)) << (env.empty() ? "" : env[0]);
    }
}

TEST(TerminalCodePage, APipeGetsTheDosBytes) {
    const Image image;
    if (image.path().empty()) {
        return;
    }
    for (const char* codepage : {"437", "850"}) {
        e2e::ProcessOptions options;
        options.input = "1\n";
        options.env = {
            {"LC_ALL", "C.UTF-8"}, {"DOS_DRIVE_A", image.path()}, {"DOS_CODEPAGE", codepage}};
        const e2e::ProcessResult result = e2e::run_process(DRIVELIST_PATH, options);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(e2e::without_pc_line(result.out),
                  prompt + "1\r\n" + listed_bytes + prompt + "\r\n" + end_of_input_report);
    }
}

TEST(TerminalCodePage, AnUnknownCodePageWarnsOnceAndUses437) {
    const Image image;
    if (image.path().empty()) {
        return;
    }
    for (const char* value : {"999", "utf8", "850x"}) {
        e2e::ProcessOptions options;
        options.input = "1\n";
        options.env = {{"DOS_DRIVE_A", image.path()}, {"DOS_CODEPAGE", value}};
        const e2e::ProcessResult result = e2e::run_process(DRIVELIST_PATH, options);
        EXPECT_EQ(result.err, std::string("drivelist: DOS_CODEPAGE=") + value +
                                  ": unknown code page, using 437\n");
        EXPECT_EQ(e2e::without_pc_line(result.out),
                  prompt + "1\r\n" + listed_bytes + prompt + "\r\n" + end_of_input_report);
    }
    e2e::ProcessOptions empty;
    empty.env = {{"DOS_CODEPAGE", ""}};
    EXPECT_EQ(e2e::run_process(TIMEDATE_PATH, empty).err, "");
}

struct Typed {
    const char* name;
    std::vector<std::string> env;
    std::string keys;   // for one line, Enter included
    std::string screen; // after the prompt
    std::string block;  // the characters stored
};

void PrintTo(const Typed& c, std::ostream* os) {
    *os << c.name;
}

class TypedCharacters : public ::testing::TestWithParam<Typed> {};

TEST_P(TypedCharacters, AreTheirCodePageBytes) {
    const Typed& c = GetParam();
    e2e::TempDir dir;
    const std::string report = dir.path() + "/report";
    std::vector<std::string> args = {"-u", "LANG",   "-u", "LC_CTYPE",
                                     "-u", "LC_ALL", "-u", "DOS_CODEPAGE"};
    args.insert(args.end(), c.env.begin(), c.env.end());
    args.insert(args.end(), {std::string(TEST_PROGRAMS_DIR) + "/line_probe", "1", report, "N"});
    Process p("/usr/bin/env", args, e2e::on_terminal());
    ASSERT_TRUE(p.started());
    ASSERT_TRUE(p.wait_for("N"));
    ASSERT_TRUE(p.wait_for_raw());
    // One key at a time, each echoed before the next, as a person types.
    std::size_t at = 0;
    while (at < c.keys.size()) {
        std::size_t next = at + 1;
        while (next < c.keys.size() && (static_cast<uint8_t>(c.keys[next]) & 0xC0) == 0x80) {
            ++next;
        }
        p.type(c.keys.substr(at, next - at));
        p.screen(30);
        at = next;
    }
    const ProcessResult e = p.finish();
    EXPECT_TRUE(exited_with(e, 0)) << e.exit_status << "/" << e.signal;
    EXPECT_EQ(e.out, "N" + c.screen + "\n"); // the probe's LF after the line
    std::ifstream in(report);
    const std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, line_probe::block_line(c.block));
}

const std::string utf8 = "LC_ALL=C.UTF-8";
const std::string erase = "\b \b";

INSTANTIATE_TEST_SUITE_P(
    CodePage, TypedCharacters,
    ::testing::Values(
        Typed{"e acute erased with one backspace and typed again",
              {utf8},
              "\xC3\xA9\x7F\xC3\xA9\r",
              "\xC3\xA9" + erase + "\xC3\xA9\r",
              "\x82"},
        Typed{"letters and box drawing under 850",
              {utf8, "DOS_CODEPAGE=850"},
              "\xC3\xB8\xC3\x95\xE2\x94\x80\r",
              "\xC3\xB8\xC3\x95\xE2\x94\x80\r",
              "\x9B\xE5\xC4"},
        Typed{"a character the code page lacks rings the bell",
              {utf8},
              "a\xE2\x82\xAC"
              "b\r",
              "a\x07"
              "b\r",
              "ab"},
        Typed{"half a character then Enter", {utf8}, "x\xC3\r", "x\x07\r", "x"},
        Typed{
            "the C locale refuses bytes from 80h", {"LC_ALL=C"}, "\xC3\xA9z\r", "\x07\x07z\r", "z"},
        Typed{"tabs after code-page characters count them as one column each",
              {utf8},
              "\xC3\xA9\xC3\xA9\t|\r",
              "\xC3\xA9\xC3\xA9" + std::string(5, ' ') + "|\r",
              "\x82\x82\t|"}),
    e2e::NameFromDescription{});

} // namespace
