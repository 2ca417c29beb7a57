// Free-form READ statements of several items, and several statements in a
// row: the repeat and separator rules, and what carries (nothing) from one
// statement to the next.
#include "console/list_read/list_read.h"
#include "tests/support/fake_machine.h"
#include "tests/support/runtime_harness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// No row types 1234, so finding it afterwards shows that the item was left null and not set.
constexpr int16_t null = 1234; // the value every variable starts with

// The number of items of each statement, and the variables they fill, in
// order over all statements.
std::vector<int> items_per_statement;
// The body handed to run_program takes no arguments, so the row's data goes in and comes back
// through these globals.
std::vector<int16_t> variables;

// The index next runs on across statements: with {1, 1} the first statement fills variables[0] and
// the second variables[1]. The counts must not add up to more than variables.size(), since the
// index is not checked here.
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
    std::vector<int> statements; // items of each statement
    // Holds as many entries as the counts in statements add up to; its size also sets the number
    // of variables.
    std::vector<int16_t> values; // every variable afterwards
    int lines_read;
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
    // A spare line behind the row's own: a statement that reads too far takes it and raises
    // lines_read.
    machine.type("99");
    items_per_statement = row.statements;
    // Sized before the run, because list_read_int16 is given pointers into the vector.
    variables.assign(row.values.size(), null);

    EXPECT_EQ(fake::run_program(run_statements), row.exit_status);

    EXPECT_EQ(variables, row.values);
    EXPECT_EQ(machine.lines_read(), row.lines_read);
}

// In "2*7 8" the first item takes 7 and leaves one repeat pending, the second uses that repeat,
// and the third scans on to 8. With {1, 1}, "3,9" gives only 3: the end of the statement drops the
// 9, and the second statement takes 5 from a new line.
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

} // namespace
