// Host names beyond ASCII against mtools, of the kinds only a Linux
// directory holds: names the same but for their case side by side, and
// names whose bytes are no UTF-8.
#include "tests/e2e/drives/codepage_names.h"

#include <string>
#include <vector>

namespace {

using namespace codepage_names;

class CodePageNamesOnLinux : public CodePageNames {};

TEST_P(CodePageNamesOnLinux, NamesTheSameOnceUpperCasedAreSettledAsMcopySettlesThem) {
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

TEST_P(CodePageNamesOnLinux, BytesThatAreNoUtf8AreLostNotTransliterated) {
    // A byte that is no UTF-8 is "_" with a tail.
    const std::vector<Named> names = {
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

INSTANTIATE_TEST_SUITE_P(CodePages, CodePageNamesOnLinux, ::testing::Values(437, 850),
                         [](const auto& info) { return "cp" + std::to_string(info.param); });

} // namespace
