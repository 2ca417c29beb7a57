// One free-form READ of one 16-bit item, as drivelist runs it, over every
// kind of typed line: the value stored, a null value, a wait for a further
// line, or the error report.
//
// Free-form READ statements of several items, and several statements in a
// row: the repeat and separator rules, and what carries (nothing) from one
// statement to the next.
#include "console/list_read/list_read.h"
#include "tests/support/fake_machine.h"
#include "tests/support/runtime_harness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <string>
#include <vector>

namespace {

// One item.
namespace one_item {

// Differs from each value the rows type, so a variable that still holds it was not stored to.
constexpr int16_t untouched = 1234;

int16_t variable = untouched;

// The smallest complete statement: begin, one call for the single item, end. It has the plain
// function form that run_program takes, which is why the result is left in a global.
void read_one_item() {
    list_read_begin(0, 1);
    list_read_int16(&variable);
    list_read_end();
}

struct Row {
    std::string what;
    std::vector<std::string> lines; // the lines the READ takes, in order
    int16_t value;                  // the variable afterwards (untouched: null)
    // The test chooses between its two sets of expectations by this field alone; status matters
    // only when it is not 0.
    uint16_t error = 0;             // 0: no error
    // Given in decimal here but printed as four hex digits: 14 appears as 000E and 17 as 0011.
    uint8_t status = 0;
};

// GoogleTest finds this overload through the type of the row and prints the description when a
// case fails, instead of the bytes of the object.
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.what;
}

// The screen bytes of the typed lines: the echo up to the Enter's CR, then
// the LF the run-time writes.
std::string echoed(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        for (char c : line) {
            // Ctrl-Z shows as two characters, so "5\x1A" echoes as "5^Z". Other characters, TAB
            // included, are expected on the screen as they were typed.
            out += c == '\x1A' ? std::string("^Z") : std::string(1, c);
        }
        out += "\r\n";
    }
    return out;
}

// Tells apart just the three status numbers the rows use: 17 has no case of its own and takes the
// default.
std::string status_word(uint8_t status) {
    switch (status) {
    case 3:
        return "Operation";
    case 14:
        return "Data format";
    default:
        return "List directed";
    }
}

// The first two lines of the report after its leading CR LF.
std::string report_head(uint16_t number, uint8_t status) {
    // The longest text is 34 characters, with a five-digit number and four hex digits, so 64 bytes
    // leave room for the ending null.
    char code[64];
    std::snprintf(code, sizeof code, "  Error Code %4u, Status  %04X\r\n", number, status);
    return "\r\n? Error: " + status_word(status) + " error in file USER\r\n" + code;
}

// Fixes only the form of the report's last line, five groups of four upper-case hex digits, so the
// rows do not depend on the addresses themselves.
const std::regex pc_line{"PC = [0-9A-F]{4}: [0-9A-F]{4}; SS = [0-9A-F]{4}, FP = [0-9A-F]{4}, "
                         "SP = [0-9A-F]{4}\r\n"};

class ListReadInt16 : public ::testing::TestWithParam<Row> {
  protected:
    // GoogleTest builds a new fixture for each row, so typed lines and screen output do not run
    // over from one row to the next.
    fake::FakeMachine machine;
};

TEST_P(ListReadInt16, TakesItsLinesAndGivesValueOrReport) {
    const Row& row = GetParam();
    for (const std::string& line : row.lines) {
        machine.type(line);
    }
    machine.type("99"); // never read: the READ must stop at its own lines
    // The variable is a global that outlives the fixture, so the value of the row before must be
    // wiped out here.
    variable = untouched;

    const int status = fake::run_program(read_one_item);

    // Checked in error rows too, because the two integer errors differ: with 1251 the low 16 bits
    // are still stored, so 65539 (65536 + 3) leaves 3, while with 1274 the variable keeps its old
    // value.
    EXPECT_EQ(variable, row.value);
    EXPECT_EQ(machine.lines_read(), static_cast<int>(row.lines.size()));
    const std::string echo = echoed(row.lines);
    if (row.error == 0) {
        EXPECT_EQ(status, 0);
        // Without an error the screen holds the echo and nothing else, so even one stray byte from
        // the run-time fails the row.
        EXPECT_EQ(machine.output, echo);
        return;
    }
    EXPECT_EQ(status, 1);
    const std::string head = echo + report_head(row.error, row.status);
    // Must stop the test when the output is too short: the substr call below that starts at
    // head.size() throws if that position lies beyond the end.
    ASSERT_GE(machine.output.size(), head.size());
    EXPECT_EQ(machine.output.substr(0, head.size()), head);
    const std::string last = machine.output.substr(head.size());
    // regex_match has to cover the whole remainder, so the address line must be there and nothing
    // may follow it.
    EXPECT_TRUE(std::regex_match(last, pc_line)) << last;
}

constexpr int16_t null = untouched;

// A blank ends a plain value, so "- 3" gives the token "-", which reads as 0, and the 3 is
// dropped. Parentheses drop blanks instead, so "( 1 2 )" becomes 12, while quotes keep them and
// "'3 4'" is refused. Range is checked in two stages: a number beyond 32 bits is an invalid
// integer (1274), one that only exceeds 16 bits is out of range (1251). An empty or blank line is
// no null value; the READ waits for another line.
const std::vector<Row> edge_rows = {
    {"plain", {"3"}, 3},
    {"blanks before", {"  3"}, 3},
    {"blanks after", {"3  "}, 3},
    {"plus sign", {"+3"}, 3},
    {"leading zeros", {"003"}, 3},
    {"minus sign", {"-3"}, -3},
    {"comma then more", {"3,9"}, 3},
    {"comma blank more", {"3, 9"}, 3},
    {"slash", {"3/"}, 3},
    {"comma blank letters", {"3, abc"}, 3},
    {"empty line waits", {"", "7"}, 7},
    {"blank line waits", {"   ", "7"}, 7},
    {"several empty lines wait", {"", "  ", "", "7"}, 7},
    {"TAB-only line waits", {"\t", "7"}, 7},
    {"empty line then comma", {"", ","}, null},
    {"lone comma", {","}, null},
    {"lone slash", {"/"}, null},
    {"blank then comma", {" ,"}, null},
    {"comma blank 4", {", 4"}, null},
    {"largest", {"32767"}, 32767},
    {"smallest", {"-32768"}, -32768},
    {"one above largest", {"32768"}, -32768, 1251, 14},
    {"one below smallest", {"-32769"}, 32767, 1251, 14},
    {"low 16 bits stored", {"65539"}, 3, 1251, 14},
    {"low 16 bits of a negative", {"-65536"}, 0, 1251, 14},
    {"beyond 32 bits", {"2147483648"}, null, 1274, 14},
    {"decimal point", {"3.0"}, null, 1274, 14},
    {"letter after digit", {"3A"}, null, 1274, 14},
    {"letter", {"A"}, null, 1274, 14},
    {"exponent", {"1E2"}, null, 1274, 14},
    {"sign after digit", {"3-"}, null, 1274, 14},
    {"minus blank 3", {"- 3"}, 0},
    {"lone plus", {"+"}, 0},
    {"lone minus", {"-"}, 0},
    {"lone number sign", {"#"}, 0},
    {"radix ten prefix only", {"10#"}, 0},
    {"hex prefix", {"#1F"}, 31},
    {"radix 16 prefix", {"16#1f"}, 31},
    {"zero prefix", {"0#1F"}, 31},
    {"binary", {"2#101"}, 5},
    {"radix 36", {"36#Z"}, 35},
    {"negative hex", {"-#FF"}, -255},
    {"hex over 16 bits", {"#10000"}, 0, 1251, 14},
    {"octal with 9", {"8#19"}, null, 1274, 14},
    {"radix 37", {"37#1"}, null, 1274, 14},
    {"sign after prefix", {"#-FF"}, null, 1274, 14},
    {"quoted", {"'3'"}, 3},
    {"quoted with blanks", {"' 3 '"}, 3},
    {"quoted with TABs", {"'\t3\t'"}, 3},
    {"quoted two numbers", {"'3 4'"}, null, 1274, 14},
    {"parenthesised", {"(3)"}, 3},
    {"parenthesised with blanks", {"( 1 2 )"}, 12},
    {"parenthesised comma", {"(1,2)"}, null, 1274, 14},
    {"quote over two lines", {"'3", "'"}, 3},
    {"parenthesis over two lines", {"(1", "2)"}, 12},
    {"TABs as blanks", {"\t3\t9"}, 3},
    {"repeat", {"2*7"}, 7},
    {"repeat of nothing", {"2*"}, null},
    {"repeat without count", {"*7"}, null, 1283, 17},
    {"lone star", {"*"}, null, 1283, 17},
    {"repeat count not a number", {"x*7"}, null, 1283, 17},
    {"second repeat", {"2*3*4"}, null, 1282, 17},
    {"repeat in parentheses", {"(2*3)"}, null, 1281, 17},
    {"repeat of one then blank", {"1* 5"}, 5},
    {"repeat of one waits", {"1*", "7"}, 7},
    {"star inside quotes", {"'*'"}, null, 1274, 14},
    {"end of input first", {"\x1A"}, null, 1298, 3},
    {"end of input after blank line", {"", "\x1A"}, null, 1298, 3},
    {"end of input inside quotes", {"'3", "\x1A"}, null, 1298, 3},
    {"value before end of input", {"5\x1A"}, 5},
};

// Cases are numbered by their position in the table, so a row inserted in the middle changes the
// test names of those after it.
INSTANTIATE_TEST_SUITE_P(EdgeCases, ListReadInt16, ::testing::ValuesIn(edge_rows));

} // namespace one_item

// Several items and statements.
namespace statements {

// A null value leaves the variable as it was, which can only be seen if it starts with a number no
// row types.
constexpr int16_t null = 1234; // the value every variable starts with

// The number of items of each statement, and the variables they fill, in
// order over all statements.
std::vector<int> items_per_statement;
// Must not change size while run_statements runs, since the READ calls hold addresses of its
// elements.
std::vector<int16_t> variables;

// Each entry becomes a complete statement with its own begin and end, which is what the carry-over
// rows depend on: for {1, 1} the input "3*7" fills one variable, and the two repeats left over end
// with the statement.
void run_statements() {
    size_t next = 0;
    for (int items : items_per_statement) {
        list_read_begin(0, 1);
        for (int i = 0; i < items; ++i) {
            list_read_int16(&variables[next++]);
        }
        list_read_end();
    }
}

struct Row {
    std::string what;
    std::vector<std::string> lines;
    // {2} and {1, 1} both fill two variables, but the first does so in one statement and the
    // second in two.
    std::vector<int> statements; // items of each statement
    std::vector<int16_t> values; // every variable afterwards
    // Counts empty lines as well: "1", "", "2" for two items makes 3.
    int lines_read;
    // Set to 1 in the rows where an item meets the end of the input; the variables filled before
    // that keep their values.
    int exit_status = 0;
};

void PrintTo(const Row& row, std::ostream* os) {
    *os << row.what;
}

class ListReadItems : public ::testing::TestWithParam<Row> {
  protected:
    fake::FakeMachine machine;
};

TEST_P(ListReadItems, FillsEachItem) {
    const Row& row = GetParam();
    for (const std::string& line : row.lines) {
        machine.type(line);
    }
    // Shows up in lines_read if a statement asks for a line more than its row allows.
    machine.type("99");
    items_per_statement = row.statements;
    variables.assign(row.values.size(), null);

    // The text of the report is not compared here; these rows look only at the exit status, the
    // variables and the line count.
    EXPECT_EQ(fake::run_program(run_statements), row.exit_status);

    EXPECT_EQ(variables, row.values);
    EXPECT_EQ(machine.lines_read(), row.lines_read);
}

// In "3/ " the slash ends the statement for the remaining items, so the last two stay null without
// another line being read. In "1 ,2" the blank and the comma count as one separator, while in
// "3,,4" the second comma closes an empty item. In "2*,5" the repeat covers two nulls and the 5
// goes to the third item.
const std::vector<Row> rows = {
    {"repeat fills two items", {"2*7"}, {2}, {7, 7}, 1},
    {"repeat then a value", {"2*7 8"}, {3}, {7, 7, 8}, 1},
    {"repeat then a comma value", {"2*7,8"}, {3}, {7, 7, 8}, 1},
    {"two commas leave the middle null", {"3,,4"}, {3}, {3, null, 4}, 1},
    {"comma blank comma", {"1, ,2"}, {3}, {1, null, 2}, 1},
    {"blank before a comma is one separator", {"1 ,2"}, {2}, {1, 2}, 1},
    {"blanks around a comma", {"3 , 4"}, {2}, {3, 4}, 1},
    {"blank comma at the start is null", {" ,5"}, {2}, {null, 5}, 1},
    {"repeat of nothing then comma", {"2*,5"}, {3}, {null, null, 5}, 1},
    {"repeat of nothing then blank", {"2* 5"}, {3}, {null, null, 5}, 1},
    {"slash leaves the rest null", {"3/ "}, {3}, {3, null, null}, 1},
    {"slash after a repeat", {"2*4/"}, {3}, {4, 4, null}, 1},
    {"items over lines", {"1", "", "2"}, {2}, {1, 2}, 3},
    {"quoted then a comma", {"'5',6"}, {2}, {5, 6}, 1},
    {"quoted then a blank", {"'5' 6"}, {2}, {5, 6}, 1},
    {"parenthesised then a value", {"(5)6"}, {2}, {5, 6}, 1},
    {"repeated quoted value", {"3*'4'"}, {3}, {4, 4, 4}, 1},
    {"a new repeat once the last is used", {"2*3 2*4"}, {4}, {3, 3, 4, 4}, 1},
    {"rest of a line is dropped", {"3,9", "5"}, {1, 1}, {3, 5}, 2},
    {"rest after blank is dropped", {"3, abc", "5"}, {1, 1}, {3, 5}, 2},
    {"comma blank 4 drops the 4", {", 4", "5"}, {1, 1}, {null, 5}, 2},
    {"repeat does not carry over", {"3*7", "5"}, {1, 1}, {7, 5}, 2},
    {"slash does not carry over", {"/", "5"}, {1, 1}, {null, 5}, 2},
    {"quote is not left open", {"'3' '4", "5"}, {1, 1}, {3, 5}, 2},
    {"end of input after a value", {"5\x1A"}, {1, 1}, {5, null}, 1, 1},
    {"end of input on a later line", {"1", "\x1A"}, {2}, {1, null}, 2, 1},
};

INSTANTIATE_TEST_SUITE_P(Statements, ListReadItems, ::testing::ValuesIn(rows));

} // namespace statements

} // namespace
