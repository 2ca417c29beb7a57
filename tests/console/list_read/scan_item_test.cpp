// The tokens and separators scan_item cuts out of typed lines, and the
// guard on the token's room.
#include "console/list_read/list_read.h"
#include "console/list_read/list_read_state.h"
#include "console/list_read/scan_item.h"
#include "tests/support/fake_machine.h"
#include "tests/support/runtime_harness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A snapshot of what one scan_item call leaves behind: the text, the character that ended it, and
// how many more items will get the same text.
struct Item {
    std::string token;
    char separator;
    uint16_t pending;
    // Compares member by member, which lets EXPECT_EQ compare whole vectors of items.
    bool operator==(const Item&) const = default;
};

void PrintTo(const Item& item, std::ostream* os) {
    *os << '"' << item.token << "\" '" << item.separator << "' " << item.pending;
}

int items_wanted = 0;
std::vector<Item> scanned;

// Needs list_read_begin first, as a READ does, but calls scan_item directly so that the token can
// be seen before it is turned into a number. The state is copied after each call because the next
// call changes it: "3*x" leaves 2, then 1, then 0 pending repeats.
void scan_items() {
    list_read_begin(0, 1);
    for (int i = 0; i < items_wanted; ++i) {
        scan_item();
        const ListReadState& state = list_read_state();
        scanned.push_back(
            {std::string(reinterpret_cast<const char*>(state.token), state.token_length),
             static_cast<char>(state.last_separator), state.pending_repeats});
    }
    list_read_end();
}

struct Row {
    std::string what;
    std::vector<std::string> lines;
    std::vector<Item> items;
};

void PrintTo(const Row& row, std::ostream* os) {
    *os << row.what;
}

class ScanItem : public ::testing::Test {
  protected:
    // Scans as many items as expected and returns the exit status.
    int scan(const std::vector<std::string>& lines, int items) {
        for (const std::string& line : lines) {
            machine.type(line);
        }
        items_wanted = items;
        // The vector is a global and would otherwise still hold the items of an earlier test.
        scanned.clear();
        return fake::run_program(scan_items);
    }

    fake::FakeMachine machine;
};

// Adds the row parameter to the plain fixture, so the table test and the TEST_F cases below share
// scan and the machine.
class ScanItemRows : public ScanItem, public ::testing::WithParamInterface<Row> {};

TEST_P(ScanItemRows, CutsTokensAndSeparators) {
    const Row& row = GetParam();
    // The number of expected items decides how often scan_item is called, so a row must list the
    // repeated ones as well.
    EXPECT_EQ(scan(row.lines, static_cast<int>(row.items.size())), 0);
    EXPECT_EQ(scanned, row.items);
    EXPECT_EQ(machine.lines_read(), static_cast<int>(row.lines.size()));
}

// The pending count is the repeat count less one, kept to 16 bits: 70000 - 1 = 69999, and 69999 -
// 65536 = 4463; a count of 0 gives 0xFFFF. After a slash the next item is empty and still reports
// the slash. A character right after a closing quote is used up as the separator, even an "x".
const std::vector<Row> rows = {
    {"blank ends a plain value", {"ab cd"}, {{"ab", ' ', 0}, {"cd", ' ', 0}}},
    {"TAB is a blank outside quotes", {"ab\tcd"}, {{"ab", ' ', 0}, {"cd", ' ', 0}}},
    {"comma and slash", {"a,b/"}, {{"a", ',', 0}, {"b", '/', 0}, {"", '/', 0}}},
    {"brackets and quotes inside a value", {"ab(c)'d"}, {{"ab(c)'d", ' ', 0}}},
    {"doubled apostrophe", {"'a''b'"}, {{"a'b", ' ', 0}}},
    {"quoted keeps blanks, TABs and star", {"' a\t* '"}, {{" a\t* ", ' ', 0}}},
    {"character after a quote separates", {"'3'/"}, {{"3", '/', 0}, {"", '/', 0}}},
    {"any character after a quote", {"'3'x'4'"}, {{"3", 'x', 0}, {"4", ' ', 0}}},
    {"TAB after a quote is a blank", {"'3'\t4"}, {{"3", ' ', 0}, {"4", ' ', 0}}},
    {"quote runs on over lines", {"'ab", "", "cd'"}, {{"abcd", ' ', 0}}},
    {"parentheses keep commas, drop blanks", {"( 1, 2 )"}, {{"1,2", ' ', 0}}},
    {"parentheses run on over lines", {"(1", "2)"}, {{"12", ' ', 0}}},
    {"repeat hands out the token again", {"3*x"}, {{"x", ' ', 2}, {"x", ' ', 1}, {"x", ' ', 0}}},
    {"repeat count of zero wraps", {"0*5"}, {{"5", ' ', 0xFFFF}}},
    {"negative repeat count", {"-1*5"}, {{"5", ' ', 0xFFFE}}},
    {"repeat count kept to 16 bits", {"70000*5"}, {{"5", ' ', 4463}}},
    {"radix repeat count", {"#10*5"}, {{"5", ' ', 15}}},
};

INSTANTIATE_TEST_SUITE_P(Tokens, ScanItemRows, ::testing::ValuesIn(rows));

// The token has room for 132 characters; a value that runs on over lines
// past that ends the input with the report of an invalid integer.
std::string report_start(const std::string& echo) {
    // Stops short of the address line, so callers compare only as much of the output as this text
    // is long.
    return echo +
           "\r\n? Error: Data format error in file USER\r\n  Error Code 1274, Status  000E\r\n";
}

TEST_F(ScanItem, QuotedValueFillsTheTokenToItsRoom) {
    // The quote and 125 letters make 126 characters, the longest line that can be typed. The token
    // can therefore only be filled by a value that runs on: 125 + 7 = 132.
    const std::string first = "'" + std::string(125, 'a');
    const std::string second = std::string(7, 'b') + "'";
    EXPECT_EQ(scan({first, second}, 1), 0);
    ASSERT_EQ(scanned.size(), 1u);
    EXPECT_EQ(scanned[0].token, std::string(125, 'a') + std::string(7, 'b'));
}

TEST_F(ScanItem, QuotedValuePastTheTokenRoomIsRefused) {
    const std::string first = "'" + std::string(125, 'a');
    // One letter more than in the test above: 125 + 8 = 133.
    const std::string second = std::string(8, 'b') + "'";
    EXPECT_EQ(scan({first, second, "9"}, 1), 1);
    // scan_item did not return, so no item was recorded; the line "9" was not asked for either.
    EXPECT_TRUE(scanned.empty());
    EXPECT_EQ(machine.lines_read(), 2);
    const std::string start = report_start(first + "\r\n" + second + "\r\n");
    EXPECT_EQ(machine.output.substr(0, start.size()), start);
}

TEST_F(ScanItem, UnclosedQuoteOverManyLinesIsRefused) {
    // The first line brings 125 letters after its quote, so the eighth letter of the second line
    // is one too many and the other three lines stay unread.
    std::vector<std::string> lines(5, std::string(126, 'q'));
    lines[0][0] = '\'';
    EXPECT_EQ(scan(lines, 1), 1);
    EXPECT_EQ(machine.lines_read(), 2);
    const std::string start = report_start(lines[0] + "\r\n" + lines[1] + "\r\n");
    EXPECT_EQ(machine.output.substr(0, start.size()), start);
}

// Through list_read_int16: blanks inside quotes and zeros inside
// parentheses make a long but valid integer, so only the room decides.
int16_t variable = 0;

void read_one_item() {
    list_read_begin(0, 1);
    list_read_int16(&variable);
    list_read_end();
}

TEST_F(ScanItem, LongValidIntegersUpToTheRoom) {
    struct Case {
        std::vector<std::string> lines;
        int status;
        int16_t value;
    };
    // Each pair differs by one character: 125 + 6 + 1 = 132 fits, 125 + 7 + 1 = 133 does not.
    // Blanks in quotes and leading zeros take up room although they add nothing to the number.
    const std::vector<Case> cases = {
        {{"'" + std::string(125, ' '), std::string(6, ' ') + "3'"}, 0, 3},
        {{"'" + std::string(125, ' '), std::string(7, ' ') + "3'"}, 1, 0},
        {{"(" + std::string(125, '0'), std::string(6, '0') + "3)"}, 0, 3},
        {{"(" + std::string(125, '0'), std::string(7, '0') + "3)"}, 1, 0},
    };
    for (const Case& c : cases) {
        // A new machine for each case starts with no typed lines and an empty screen.
        fake::FakeMachine fresh;
        for (const std::string& line : c.lines) {
            fresh.type(line);
        }
        // In the refused cases the 0 must still be there afterwards, which shows that nothing was
        // stored.
        variable = 0;
        EXPECT_EQ(fake::run_program(read_one_item), c.status) << c.lines[1];
        EXPECT_EQ(variable, c.value) << c.lines[1];
        if (c.status != 0) {
            const std::string start = report_start(c.lines[0] + "\r\n" + c.lines[1] + "\r\n");
            EXPECT_EQ(fresh.output.substr(0, start.size()), start);
        }
    }
}

} // namespace
