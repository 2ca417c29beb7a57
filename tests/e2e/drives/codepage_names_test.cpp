// Host names beyond ASCII against mtools: the short names drivelist shows
// for a host directory are the 8+3 entries mcopy stores in a FAT image for
// the same names in the same order, under code pages 437 and 850.
#include "tests/e2e/transcript.h"
#include "tests/support/listing_text.h"
#include "tests/support/required_tools.h"
#include "tests/support/run_process.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using transcript::end_of_input_report;
using transcript::prompt;
// A host name and the 11 bytes of the entry mcopy stores for it.
struct Named {
    std::string host;
    std::string entry;
};

// Characters both code pages hold: names that stay 8+3 and names that
// need a tail, accented Latin letters, ß, Å, Ñ and æ among them.
const std::vector<Named> held_by_437 = {
    {"caf\xC3\xA9.txt", "CAF\x90    TXT"},
    {"\xC3\x84rger.doc", "\x8ERGER   DOC"},
    {"a\xC3\xB1o.txt", "A\xA5O     TXT"},
    {"na\xC3\xAFve.txt", "NAIVE   TXT"},
    {"stra\xC3\x9F"
     "e.txt",
     "STRA\xE1"
     "E  TXT"},
    {"\xC3\x85ngstr\xC3\xB6m.dat", "\x8FNGSTR\x99MDAT"},
    {"\xC3\xA6"
     "ble",
     "\x92"
     "BLE       "},
    {"cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
     "e.txt",
     "CREMEB~1TXT"},
    {"r\xC3\xA9sum\xC3\xA9.pdf", "R\x90SUM\x90  PDF"},
    {"\xC3\xBC"
     "ber.txt",
     "\x9A"
     "BER    TXT"},
    {"gar\xC3\xA7on.TXT", "GAR\x80ON  TXT"},
    {"\xC3\x91"
     "and\xC3\xBA.txt",
     "\xA5"
     "ANDU   TXT"},
    {"M\xC3\xBCller-L\xC3\xBC"
     "denscheid.txt",
     "M\x9ALLER~1TXT"},
    {"\xC3\xBF"
     "es",
     "YES        "},
    {"\xC3\x89"
     "COLE.TXT",
     "\x90"
     "COLE   TXT"},
};

// The same names under 850, which holds Ï, Ú, È and Ø, and more names
// with Ø and Õ (E5h, which an entry stores as 05h and DOS shows as E5h).
const std::vector<Named> held_by_850 = {
    {"caf\xC3\xA9.txt", "CAF\x90    TXT"},
    {"\xC3\x84rger.doc", "\x8ERGER   DOC"},
    {"a\xC3\xB1o.txt", "A\xA5O     TXT"},
    {"na\xC3\xAFve.txt", "NA\xD8VE   TXT"},
    {"stra\xC3\x9F"
     "e.txt",
     "STRA\xE1"
     "E  TXT"},
    {"\xC3\x85ngstr\xC3\xB6m.dat", "\x8FNGSTR\x99MDAT"},
    {"\xC3\xA6"
     "ble",
     "\x92"
     "BLE       "},
    {"cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
     "e.txt",
     "CR\xD4MEB~1TXT"},
    {"r\xC3\xA9sum\xC3\xA9.pdf", "R\x90SUM\x90  PDF"},
    {"\xC3\xBC"
     "ber.txt",
     "\x9A"
     "BER    TXT"},
    {"gar\xC3\xA7on.TXT", "GAR\x80ON  TXT"},
    {"\xC3\x91"
     "and\xC3\xBA.txt",
     "\xA5"
     "AND\xE9   TXT"},
    {"M\xC3\xBCller-L\xC3\xBC"
     "denscheid.txt",
     "M\x9ALLER~1TXT"},
    {"\xC3\xBF"
     "es",
     "YES        "},
    {"\xC3\x89"
     "COLE.TXT",
     "\x90"
     "COLE   TXT"},
    {"\xC3\xB8l.txt", "\x9DL      TXT"},
    {"\xC3\x86r\xC3\xB8sk\xC3\xB8"
     "bing.txt",
     "\x92R\x9DSK\x9D~1TXT"},
    {"\xC3\xB5"
     "es.txt",
     "\xE5"
     "ES     TXT"},
};

// The listing line of an 11-byte entry: 12 bytes, blanks kept.
const auto& line_of = transcript::listing_line;

std::string run(const std::string& program, const std::vector<std::string>& args,
                const e2e::ProcessOptions& base) {
    e2e::ProcessOptions options = base;
    options.wrapper = {program};
    options.wrapper.insert(options.wrapper.end(), args.begin(), args.end() - 1);
    const e2e::ProcessResult result = e2e::run_process(args.back(), options);
    EXPECT_EQ(result.exit_status, 0) << program << ": " << result.err;
    return result.out;
}

class CodePageNames : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override { e2e::require_tools({"mkfs.fat", "mcopy"}); }

    // The host directory holding names, the image that mcopy filled with
    // the same names in the directory's order, and the names in that order.
    std::vector<std::string> fill(const std::vector<Named>& names) {
        for (const Named& n : names) {
            host.write_file("files/" + n.host);
        }
        const std::string rc = work.path() + "/mtoolsrc";
        std::ofstream(rc) << "default_codepage=" << GetParam() << "\n";
        e2e::ProcessOptions tools;
        tools.env = {{"PATH", e2e::tool_path()},
                     {"MTOOLS_SKIP_CHECK", "1"},
                     {"LC_ALL", "C.UTF-8"},
                     {"MTOOLSRC", rc}};
        run("mkfs.fat", {"--invariant", "-C", image, "1440"}, tools);
        std::vector<std::string> order;
        for (const std::string& name : e2e::host_order(files())) {
            if (name != "." && name != "..") {
                order.push_back(name);
            }
        }
        std::vector<std::string> copy = {"-D", "a", "-i", image};
        copy.insert(copy.end(), order.begin(), order.end());
        copy.emplace_back("::");
        tools.cwd = files();
        run("mcopy", copy, tools);
        return order;
    }

    // drivelist's listings of drive A (the image) and drive C (the host
    // directory), through a pipe, under the code page.
    std::string session() {
        e2e::ProcessOptions options;
        options.input = "1\n3\n";
        options.cwd = files();
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            options.unset.push_back(std::string("DOS_DRIVE_") + letter);
        }
        options.env = {{"DOS_DRIVE_A", image},
                       {"DOS_DRIVE_C", files()},
                       {"DOS_CODEPAGE", std::to_string(GetParam())}};
        const e2e::ProcessResult result = e2e::run_process(DRIVELIST_PATH, options);
        EXPECT_EQ(result.err, "");
        return e2e::without_pc_line(result.out);
    }

    std::string files() const { return host.path() + "/files"; }

    e2e::TempDir host;
    e2e::TempDir work;
    std::string image = work.path() + "/names.img";
};

TEST_P(CodePageNames, HostNamesAreTheEntriesMcopyStores) {
    const std::vector<Named>& names = GetParam() == 437 ? held_by_437 : held_by_850;
    std::map<std::string, std::string> entry_of;
    for (const Named& n : names) {
        entry_of[n.host] = n.entry;
    }
    std::string lines;
    for (const std::string& name : fill(names)) {
        lines += line_of(entry_of.at(name));
    }
    // What mcopy stored, read back from the image.
    const std::string listed = session();
    const std::string image_part = prompt + "1\r\n" + lines + "\r\n";
    ASSERT_EQ(listed.substr(0, image_part.size()), image_part);
    EXPECT_EQ(listed, image_part + prompt + "3\r\n" + lines + "\r\n" + prompt + "\r\n" +
                          end_of_input_report);
}

TEST_P(CodePageNames, NamesTheSameOnceUpperCasedAreSettledAsMcopySettlesThem) {
    // Valid 8+3 names that the code page's table makes the same: the first
    // in directory order keeps the name, the other takes a tail. 437 makes
    // a and \xC3\xA1 both A; 850 holds \xC3\x81. (mcopy 4.0.32 loops for ever
    // on I.TXT followed by \xC3\xAF.txt under 437, so i and \xC3\xAF are left to
    // the unit tests.)
    const std::vector<Named> names = {
        {"CAF\xC3\x89.TXT", ""},
        {"caf\xC3\xA9.txt", ""},
        {"\xC3\xA1.txt", ""},
        {"a.txt", ""},
    };
    fill(names);
    const std::string listed = session();
    const std::string opening = prompt + "1\r\n";
    ASSERT_EQ(listed.substr(0, opening.size()), opening);
    const std::size_t end = listed.find("\r\n\r\n" + prompt, opening.size());
    ASSERT_NE(end, std::string::npos);
    // What mcopy stored, read back from the image: a tail for CAFÉ, and
    // under 437 for A too.
    const std::string lines = listed.substr(opening.size(), end + 2 - opening.size());
    EXPECT_EQ(lines.size(), names.size() * 14);
    EXPECT_NE(lines.find("CAF\x90~1   TXT\r\n"), std::string::npos);
    EXPECT_EQ(lines.find("A~1      TXT\r\n") != std::string::npos, GetParam() == 437);
    EXPECT_EQ(listed, opening + lines + "\r\n" + prompt + "3\r\n" + lines + "\r\n" + prompt +
                          "\r\n" + end_of_input_report);
}

TEST_P(CodePageNames, CharactersOutsideTheCodePageAreLostNotTransliterated) {
    // mcopy writes EURU, OL, OEUVR... here they are "_" with a tail.
    const bool cp437 = GetParam() == 437;
    const std::vector<Named> names = {
        {"\xE2\x82\xAC"
         "uro.txt",
         "_URO~1  TXT"},
        {"\xC5\x93uvre", "_UVRE~1    "},
        {"\xC3\xB8l.txt", cp437 ? "_L~1    TXT" : "\x9DL      TXT"},
        {"not\xFFutf8.txt", "NOT_UT~1TXT"},
        {"half\xC3.txt", "HALF_~1 TXT"},
    };
    for (const Named& n : names) {
        host.write_file("files/" + n.host);
    }
    std::string lines;
    for (const std::string& name : e2e::host_order(files())) {
        for (const Named& n : names) {
            if (n.host == name) {
                lines += line_of(n.entry);
            }
        }
    }
    e2e::ProcessOptions options;
    options.input = "3\n";
    options.cwd = files();
    options.unset = {"DOS_DRIVE_C"};
    options.env = {{"DOS_CODEPAGE", std::to_string(GetParam())}};
    const e2e::ProcessResult result = e2e::run_process(DRIVELIST_PATH, options);
    EXPECT_EQ(e2e::without_pc_line(result.out),
              prompt + "3\r\n" + lines + "\r\n" + prompt + "\r\n" + end_of_input_report);
}

INSTANTIATE_TEST_SUITE_P(CodePages, CodePageNames, ::testing::Values(437, 850),
                         [](const auto& info) { return "cp" + std::to_string(info.param); });

} // namespace
