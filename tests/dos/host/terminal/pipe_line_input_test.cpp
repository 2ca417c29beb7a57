/*
 * Takes the reader through its cycle for a line: begin with the capacity, take until done or
 * end_of_input, then store into the caller's block. The block holds the capacity in byte 0, the
 * count without the CR in byte 1, and the characters from byte 2. A table of inputs is run in
 * several chunk sizes, since the way bytes arrive must not change the lines or their echo.
 * Separate tests check how much take consumes, which block bytes store touches, and the smallest
 * capacity.
 */
#include "dos/host/terminal/pipe_line_input.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using dos::host::PipeLineReader;

// What one pass of the reader gives; echo includes the closing CR, chars does not.
struct Line {
    std::string chars; // stored before the CR
    std::string echo;
};

// Reads every line of input through one reader and one block, as the host
// does, handing the bytes over chunk bytes at a time, up to the first line
// that holds only a Ctrl-Z (the end of the input).
std::vector<Line> read_all(const std::string& input, std::size_t chunk) {
    // One reader serves all the lines because it must remember a CR across begin: with one-byte
    // chunks, the LF of a CR LF arrives only after the next line has begun, and must not end that
    // line too.
    PipeLineReader reader;
    // Two leading bytes plus a capacity of 127, which counts the CR: at most 126 characters, with
    // the CR then in the last byte, 128.
    std::array<uint8_t, 129> block{};
    block[0] = 127;
    std::vector<Line> lines;
    std::size_t offset = 0;
    // Bounds the loop in case the line with only Ctrl-Z never comes.
    for (int guard = 0; guard < 100; ++guard) {
        std::string echo;
        reader.begin(block[0]);
        while (!reader.done()) {
            // Reached again for the line after a partial one: "12" first gives "12" with Ctrl-Z,
            // then a second call gives the line of Ctrl-Z alone that stops the loop.
            if (offset == input.size()) {
                reader.end_of_input(echo);
                break;
            }
            const std::size_t n = std::min(chunk, input.size() - offset);
            const std::size_t used =
                reader.take(reinterpret_cast<const uint8_t*>(input.data()) + offset, n, echo);
            EXPECT_LE(used, n);
            // take may leave bytes only because the line ended; they are offered again after the
            // next begin.
            EXPECT_TRUE(used == n || reader.done()) << "bytes left over mid-line";
            offset += used;
        }
        reader.store(block.data());
        EXPECT_EQ(block[2 + block[1]], '\r');
        lines.push_back({std::string(block.begin() + 2, block.begin() + 2 + block[1]), echo});
        if (lines.back().chars == "\x1a") {
            break;
        }
    }
    return lines;
}

struct Case {
    const char* name;
    std::string input;
    std::vector<Line> lines;
};

// GoogleTest finds this overload by argument lookup and uses it in failure messages, with control
// bytes escaped so they stay readable.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name << ": input " << ::testing::PrintToString(c.input) << ", lines";
    for (const Line& line : c.lines) {
        *os << " {" << ::testing::PrintToString(line.chars) << ", echo "
            << ::testing::PrintToString(line.echo) << "}";
    }
}

// A Ctrl-Z made by the end of input is stored but not echoed, unlike one in the input, which shows
// as "^Z".
const Line end_of_input{"\x1a", "\r"};

// In the Ctrl-Z case the literals are split because a hex escape takes every hex digit that
// follows, so "\x1a2" would be one character. A full partial line has no room for the Ctrl-Z,
// which then comes only as the next line.
std::vector<Case> cases() {
    const std::string long_line(200, 'A');
    const std::string kept(126, 'A');
    return {
        {"LF", "12\n3\n", {{"12", "12\r"}, {"3", "3\r"}, end_of_input}},
        {"CR", "12\r3\r", {{"12", "12\r"}, {"3", "3\r"}, end_of_input}},
        {"CR LF is one line end", "12\r\n3\r\n", {{"12", "12\r"}, {"3", "3\r"}, end_of_input}},
        {"LF CR is two", "12\n\r3\n", {{"12", "12\r"}, {"", "\r"}, {"3", "3\r"}, end_of_input}},
        {"CR CR LF is two", "1\r\r\n2\n", {{"1", "1\r"}, {"", "\r"}, {"2", "2\r"}, end_of_input}},
        {"empty lines", "\n\r\n\n", {{"", "\r"}, {"", "\r"}, {"", "\r"}, end_of_input}},
        {"200 characters: 126 kept, the rest dropped unseen",
         long_line + "\n7\n",
         {{kept, kept + "\r"}, {"7", "7\r"}, end_of_input}},
        {"126 characters fit", kept + "\n", {{kept, kept + "\r"}, end_of_input}},
        {"end of input at once", "", {end_of_input}},
        {"end of input after a partial line", "12", {{"12\x1a", "12\r"}, end_of_input}},
        {"end of input after a full partial line", long_line, {{kept, kept + "\r"}, end_of_input}},
        {"end of input after CR", "5\r", {{"5", "5\r"}, end_of_input}},
        {"Ctrl-Z stored and shown in caret form",
         "1\x1a"
         "2\n\x1a\n",
         {{"1\x1a"
           "2",
           "1^Z2\r"},
          {"\x1a", "^Z\r"}}},
        {"other bytes stored as they are, control bytes but TAB echoed in caret form",
         "\t\x1b\x7f\xe9\x07\x08\n",
         {{"\t\x1b\x7f\xe9\x07\x08", "\t^[^?\xe9^G^H\r"}, end_of_input}},
    };
}

class PipeLineInputCases : public ::testing::TestWithParam<Case> {};

TEST_P(PipeLineInputCases, LinesAndEchoWhateverTheChunks) {
    const Case& c = GetParam();
    // A chunk of 1 parts every CR LF pair, while 4096 is longer than any input here and offers all
    // that remains at once.
    for (std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{4096}}) {
        const std::vector<Line> lines = read_all(c.input, chunk);
        // Must stop the test on a mismatch, since the loop below indexes both vectors by the same
        // count.
        ASSERT_EQ(lines.size(), c.lines.size()) << "chunk " << chunk;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].chars, c.lines[i].chars) << "line " << i << ", chunk " << chunk;
            EXPECT_EQ(lines[i].echo, c.lines[i].echo) << "line " << i << ", chunk " << chunk;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Input, PipeLineInputCases, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p != 0; ++p) {
                                 // GoogleTest refuses spaces and punctuation in test names, so "CR
                                 // LF is one line end" becomes "CR_LF_is_one_line_end". The
                                 // results must also stay distinct.
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

TEST(PipeLineInput, StopsAtTheLineEndAndLeavesTheRest) {
    PipeLineReader reader;
    reader.begin(127);
    const std::string input = "ab\ncd\n";
    std::string echo;
    // Three of the six bytes are used: 'a', 'b' and the LF. "cd" and its LF stay with the caller.
    EXPECT_EQ(reader.take(reinterpret_cast<const uint8_t*>(input.data()), input.size(), echo), 3u);
    EXPECT_TRUE(reader.done());
    EXPECT_EQ(echo, "ab\r");
}

TEST(PipeLineInput, WritesOnlyCountCharactersAndCr) {
    PipeLineReader reader;
    std::array<uint8_t, 129> block{};
    // A fill value other than zero makes a stray write show, even a write of zeros past the CR.
    block.fill(0xEE);
    block[0] = 127;
    reader.begin(block[0]);
    std::string echo;
    const std::string input = "xy\n";
    reader.take(reinterpret_cast<const uint8_t*>(input.data()), input.size(), echo);
    reader.store(block.data());
    std::array<uint8_t, 129> expected{};
    expected.fill(0xEE);
    expected[0] = 127;
    expected[1] = 2;
    expected[2] = 'x';
    expected[3] = 'y';
    expected[4] = '\r';
    EXPECT_EQ(block, expected);
}

// The CR takes up the only place, so the letters are neither stored nor echoed; the count is 0 and
// the byte after the CR keeps its 9.
TEST(PipeLineInput, CapacityOneStoresNothing) {
    PipeLineReader reader;
    reader.begin(1);
    std::string echo;
    const std::string input = "abc\n";
    reader.take(reinterpret_cast<const uint8_t*>(input.data()), input.size(), echo);
    EXPECT_EQ(echo, "\r");
    std::array<uint8_t, 4> block{1, 9, 9, 9};
    reader.store(block.data());
    EXPECT_EQ(block, (std::array<uint8_t, 4>{1, 0, '\r', 9}));
}

} // namespace
