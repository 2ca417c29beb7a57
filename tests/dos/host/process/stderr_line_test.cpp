#include "dos/host/process/stderr_line.h"

#include "dos/host/drives/dos_path.h"
#include "dos/host/process/host_process.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using dos::host::leading_text;
using dos::host::printable_ascii;

// A U+FFFD stands for one byte that was no text where the host's text
// comes as UTF-16 (Windows); elsewhere it is three bytes like any other.
std::string replacement_shown() {
    return dos::host::host_text_from_utf16() ? "?" : "???";
}

TEST(StderrLine, EveryByteOutsidePrintableAsciiShowsAsAQuestionMark) {
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"DOS_DRIVE_A=/no/file", "DOS_DRIVE_A=/no/file"},
        {" ~", " ~"},
        {std::string("\0\x01\x1f\x7f", 4), "????"},
        {"\x1b[2J", "?[2J"},
        {"\x9b[2J", "?[2J"},
        {"caf\xc3\xa9", "caf??"}, // é: two bytes
        {"\xe2\x82\xac!", "???"
                          "!"},                // €: three bytes
        {"\xef\xbf\xbd", replacement_shown()}, // U+FFFD
        {"a\xef\xbf\xbd\xef\xbf\xbd"
         "b",
         "a" + replacement_shown() + replacement_shown() + "b"},
        {"\xef\xbf", "??"}, // a cut-off sequence: its bytes
    };
    for (const auto& c : cases) {
        EXPECT_EQ(printable_ascii(c.text), c.shown) << testing::PrintToString(c.text);
    }
    EXPECT_EQ(dos::host::stderr_line("drivelist", "DOS_CWD_A=\x1b"
                                                  "x: no directory"),
              "drivelist: DOS_CWD_A=?x: no directory\n");
}

TEST(StderrLine, TheLeadingTextIsCountedAsTheLineShowsIt) {
    const std::string fffd = "\xef\xbf\xbd";
    EXPECT_EQ(leading_text("abcdef", 4), "abcd");
    EXPECT_EQ(leading_text("ab", 4), "ab");
    EXPECT_EQ(leading_text("", 4), "");
    EXPECT_EQ(leading_text("caf\xc3\xa9", 4), "caf\xc3");
    EXPECT_EQ(leading_text(fffd + fffd + "x", 2),
              dos::host::host_text_from_utf16() ? fffd + fffd : std::string(fffd.substr(0, 2)));
}

TEST(StderrLine, ADosPathIsLimitedByTheSameCount) {
    dos::host::DosPath path;
    std::string reason;
    EXPECT_TRUE(dos::host::parse_dos_path(std::string(260, 'x'), path, reason));
    EXPECT_FALSE(dos::host::parse_dos_path(std::string(261, 'x'), path, reason));
    EXPECT_EQ(reason, "longer than 260 characters");
    // 100 bytes that were no text: within the limit where each is one
    // U+FFFD, beyond it where each is three bytes.
    std::string replaced;
    for (int i = 0; i < 100; ++i) {
        replaced += "\xef\xbf\xbd";
    }
    EXPECT_EQ(dos::host::parse_dos_path(replaced, path, reason), dos::host::host_text_from_utf16());
}

} // namespace
