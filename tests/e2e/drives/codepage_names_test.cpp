// Host names beyond ASCII against mtools: the short names drivelist shows
// for a host directory are the 8+3 entries mcopy stores in a FAT image for
// the same names in the same order, under code pages 437 and 850. (Names
// that are no UTF-8, and names the same but for their case, which only a
// Linux directory can hold side by side: posix/codepage_names_linux_test.cpp.)
#include "tests/e2e/drives/codepage_names.h"

#include <map>
#include <string>
#include <vector>

namespace {

using namespace codepage_names;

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

TEST_P(CodePageNames, CharactersOutsideTheCodePageAreLostNotTransliterated) {
    // mcopy writes EURU, OL, OEUVR... here they are "_" with a tail.
    const bool cp437 = GetParam() == 437;
    const std::vector<Named> names = {
        {"\xE2\x82\xAC"
         "uro.txt",
         "_URO~1  TXT"},
        {"\xC5\x93uvre", "_UVRE~1    "},
        {"\xC3\xB8l.txt", cp437 ? "_L~1    TXT" : "\x9DL      TXT"},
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
