/*
 * Runs whole formatted write statements on a fake machine and compares the characters that reach
 * the console. Tests describe statements as data; output_of() stores them in a global, and
 * run_statements() plays them inside a simulated program as begin, one call per item, and end. The
 * expected texts therefore include carriage control, line ends and the line end written at program
 * exit. Arrays and an input statement have program bodies of their own.
 */
#include "console/format/format_write.h"
#include "console/records/console_unit.h"
#include "tests/support/fake_machine.h"
#include "tests/support/runtime_harness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// One item of a statement: a 16-bit or 32-bit integer, or characters.
struct Item {
    // Selects the member that counts: value for the two integer kinds, text for Chars.
    enum Kind { Int16, Int32, Chars } kind;
    int32_t value;
    std::string text;
};

Item i16(int16_t v) {
    return {Item::Int16, v, {}};
}
Item i32(int32_t v) {
    return {Item::Int32, v, {}};
}
Item chars(std::string text) {
    return {Item::Chars, 0, std::move(text)};
}

struct Statement {
    std::string format; // held in a heap block of exactly its size
    int length;         // passed as the length; -1: the size of format
    std::vector<Item> items;
};

// run_statements takes no arguments, so output_of must fill this list before it starts the
// program.
std::vector<Statement> statements;

void run_statements() {
    for (const Statement& s : statements) {
        // A vector of exactly the format's size lets a memory checker notice a read past its last
        // byte. It lives until after format_write_end, because the closing scan may still have
        // literals to write.
        const std::vector<uint8_t> text(s.format.begin(), s.format.end());
        // A length given in the statement may exceed the text, as 32767 does for the time and date
        // formats; the scan then has to stop at the closing ")".
        const uint16_t length = static_cast<uint16_t>(s.length < 0 ? s.format.size() : s.length);
        format_write_begin(0, 0, length, text.data());
        for (const Item& item : s.items) {
            const std::vector<uint8_t> bytes(item.text.begin(), item.text.end());
            switch (item.kind) {
            case Item::Int16:
                format_write_int16(static_cast<int16_t>(item.value));
                break;
            case Item::Int32:
                format_write_int32(item.value);
                break;
            case Item::Chars:
                format_write_chars(static_cast<uint16_t>(bytes.size()), bytes.data());
                break;
            }
        }
        // Finishes the format without an item: literals up to the next data descriptor are still
        // written, so "(I2,' AND ',I2)" with one item prints " AND ".
        format_write_end();
    }
}

// The whole output of a program that runs the statements and returns.
std::string output_of(std::vector<Statement> program) {
    // A new machine for each call, so the output holds nothing from an earlier program.
    fake::FakeMachine machine;
    statements = std::move(program);
    EXPECT_EQ(fake::run_program(run_statements), 0);
    return machine.output;
}

const std::string time_format = "(1X,'THE TIME IS ',I2,':',I2,':',I2,'.',I2)\r";
const std::string date_format = "(1X,A9,I2,'/',I2,'/1985')\r";

TEST(FormatWrite, TheTimeAndDateRecords) {
    struct Case {
        std::vector<Statement> program;
        std::string output;
    };
    // The blank from 1X is the carriage-control character and is not printed, so the lines start
    // with the text itself. The day is passed as a 32-bit item between 16-bit ones and gives the
    // same kind of field.
    const std::vector<Case> cases = {
        {{{time_format, 32767, {i16(9), i16(5), i16(3), i16(7)}}}, "THE TIME IS  9: 5: 3. 7\r\n"},
        {{{time_format, 32767, {i16(23), i16(59), i16(59), i16(99)}}},
         "THE TIME IS 23:59:59.99\r\n"},
        {{{date_format, 32767, {chars("SATURDAY "), i16(1), i32(5)}}}, "SATURDAY  1/ 5/1985\r\n"},
        {{{date_format, 32767, {chars("WEDNESDAY"), i16(12), i32(25)}}}, "WEDNESDAY12/25/1985\r\n"},
        // The second record's carriage-control blank puts it on the next line.
        {{{time_format, 32767, {i16(9), i16(5), i16(3), i16(12)}},
          {date_format, 32767, {chars("SATURDAY "), i16(1), i32(5)}}},
         "THE TIME IS  9: 5: 3.12\r\nSATURDAY  1/ 5/1985\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(output_of(c.program), c.output);
    }
}

TEST(FormatWrite, I2OfSixteenAndThirtyTwoBitItems) {
    struct Row {
        int16_t value;
        std::string field;
    };
    // 100 and -10 need three characters, and a field that is too narrow is filled with asterisks,
    // not cut.
    const std::vector<Row> rows = {{0, " 0"},   {7, " 7"},  {10, "10"}, {99, "99"},
                                   {100, "**"}, {-1, "-1"}, {-10, "**"}};
    for (const Row& row : rows) {
        // A record of 1X and I2: the blank is carriage control.
        EXPECT_EQ(output_of({{"(1X,I2)", -1, {i16(row.value)}}}), row.field + "\r\n") << row.value;
        EXPECT_EQ(output_of({{"(1X,I2)", -1, {i32(row.value)}}}), row.field + "\r\n") << row.value;
    }
}

TEST(FormatWrite, CharacterItems) {
    struct Case {
        std::string format;
        std::vector<Item> items;
        std::string output;
    };
    // A width larger than the item puts blanks on the left, and a smaller one keeps the leftmost
    // characters. Under a plain A the item's own size is the width: two bytes for a 16-bit
    // integer, four for a 32-bit one. -2 is FFFE in 16 bits, hence FE before FF. In "(A)" the
    // item's leading blank serves as carriage control.
    const std::vector<Case> cases = {
        {"(1X,A9)", {chars("SATURDAY ")}, "SATURDAY \r\n"},
        {"(A)", {chars(" DRIVE NUMBER")}, "DRIVE NUMBER\r\n"},
        {"(1X,A3)", {chars("ABCDEF")}, "ABC\r\n"},
        {"(1X,A6)", {chars("ABCDEF")}, "ABCDEF\r\n"},
        {"(1X,A9)", {chars("ABC")}, "      ABC\r\n"},
        {"(1X,A,A)", {chars("a b"), chars("")}, "a b\r\n"},
        // An integer edited by A: its bytes, least significant first.
        {"(1X,A)", {i16(0x4241)}, "AB\r\n"},
        {"(1X,A)", {i32(0x44434241)}, "ABCD\r\n"},
        {"(1X,A3)", {i32(0x44434241)}, "ABC\r\n"},
        {"(1X,A6)", {i16(0x4241)}, "    AB\r\n"},
        {"(1X,A)", {i16(-2)}, "\xFE\xFF\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(output_of({{c.format, -1, c.items}}), c.output) << c.format;
    }
}

TEST(FormatWrite, FormatsAndTheirRecords) {
    struct Case {
        const char* what;
        std::vector<Statement> program;
        std::string output;
    };
    // The first character of a record is carriage control, also after reversion: the group
    // restarts without the 1X, so " 3. 4." prints as "3. 4.". A record that follows a held one
    // continues its line and keeps its blank, which gives "A B C". Tabs count the control
    // character as column 1, so T3 replaces the "B" in " ABCDEF". A "/" at the end leaves an empty
    // last record and thus an empty line.
    const std::vector<Case> cases = {
        {"blanks and lower case", {{"( 1x , i 2 )", -1, {i16(7)}}}, " 7\r\n"},
        {"doubled apostrophe", {{"(1X,'DON''T')", -1, {}}}, "DON'T\r\n"},
        {"blanks and case in literals", {{"(1X,' a  B ')", -1, {}}}, " a  B \r\n"},
        {"one item for two I2", {{"(I2,' AND ',I2)", -1, {i16(5)}}}, "5 AND \r\n"},
        {"reversion", {{"(1X,I2)", -1, {i16(1), i16(2), i16(3)}}}, " 1\r\n 2\r\n 3\r\n"},
        {"reversion into a group",
         {{"(1X,'T',2(I2,'.'))", -1, {i16(1), i16(2), i16(3), i16(4), i16(5)}}},
         "T 1. 2.\r\n3. 4.\r\n5.\r\n"},
        {"repeat count", {{"(1X,3I3)", -1, {i16(1), i16(-2), i16(300)}}}, "  1 -2300\r\n"},
        {"Iw.m", {{"(1X,I5.3,I3.3)", -1, {i16(-7), i32(1234)}}}, " -007***\r\n"},
        {"hold", {{"(A\\)", -1, {chars(" DRIVE NUMBER")}}}, "DRIVE NUMBER"},
        {"hold by $", {{"(A$)", -1, {chars(" DRIVE NUMBER")}}}, "DRIVE NUMBER"},
        {"held line goes on",
         {{"(A\\)", -1, {chars(" A")}}, {"(A\\)", -1, {chars(" B")}}, {"(1X,'C')", -1, {}}},
         "A B C\r\n"},
        {"colon", {{"(1X,I1,:,'X',I1)", -1, {i16(1)}}}, "1\r\n"},
        {"slash", {{"(1X,'A',/,1X,'B',/)", -1, {}}}, "A\r\nB\r\n\r\n"},
        {"nH", {{"(1X,5HHE'L),2Hok)", -1, {}}}, "HE'L)ok\r\n"},
        {"T", {{"(1X,'ABCDEF',T3,'x')", -1, {}}}, "AxCDEF\r\n"},
        {"TL", {{"(1X,'ABCDEF',TL2,'x',TL3)", -1, {}}}, "ABCDxF\r\n"},
        {"TR", {{"(1X,'AB',TR3,'C')", -1, {}}}, "AB   C\r\n"},
        {"T beyond the end", {{"(1X,'AB',T8,'C',T2,'x')", -1, {}}}, "xB    C\r\n"},
        {"SP",
         {{"(1X,SP,I3,SS,I3,SP,I3,S,I3)", -1, {i16(5), i16(5), i16(-5), i16(5)}}},
         " +5  5 -5  5\r\n"},
        {"SP ends with its statement",
         {{"(1X,SP,I3)", -1, {i16(5)}}, {"(1X,I3)", -1, {i16(5)}}},
         " +5\r\n  5\r\n"},
        {"kP, BN, BZ passed over", {{"(1X,2P,BN,BZ,-1P,I2)", -1, {i16(4)}}}, " 4\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(output_of(c.program), c.output) << c.what;
    }
}

// The prompt's format, in a block of exactly four bytes: the scan stops at
// the "\" and never reads the ")".
TEST(FormatWrite, HoldNeverReadsPastTheBackslash) {
    // Length 4 includes the ")", length 3 ends at the backslash; both must give the same held
    // prompt.
    for (const int length : {4, 3}) {
        EXPECT_EQ(output_of({{"(A\\)", length, {chars(" DRIVE NUMBER")}}}), "DRIVE NUMBER")
            << length;
    }
    // A fourth byte that starts no descriptor is never met either.
    EXPECT_EQ(output_of({{"(A\\\t", -1, {chars(" DRIVE NUMBER")}}}), "DRIVE NUMBER");
}

// Each element goes to the single-item operation.
std::vector<int16_t> halves;
std::vector<int32_t> words;
std::string names;

void write_arrays() {
    const uint8_t format[] = "(1X,3I3,2I4,3(A,'.'))";
    // The size of the array includes the terminating zero, which is not part of the format.
    format_write_begin(0, 0, sizeof format - 1, format);
    format_write_int16_array(halves.data(), static_cast<uint16_t>(halves.size()));
    format_write_int32_array(words.data(), static_cast<uint16_t>(words.size()));
    // The element length comes first, then the count: 2 * 3 covers the six characters of names and
    // gives AB, CD and EF.
    format_write_chars_array(reinterpret_cast<const uint8_t*>(names.data()), 2, 3);
    format_write_end();
}

TEST(FormatWrite, Arrays) {
    fake::FakeMachine machine;
    halves = {1, -2, 300};
    words = {70000, -1};
    names = "ABCDEF";
    EXPECT_EQ(fake::run_program(write_arrays), 0);
    // The three calls share one record and continue the format where the last one stopped. 70000
    // does not fit I4 and becomes "****", while -1 is padded to four characters.
    EXPECT_EQ(machine.output, "  1 -2300****  -1AB.CD.EF.\r\n");
}

// An input statement runs the scanner but puts nothing into the record.
void input_statement() {
    const uint8_t format[] = "(1X,I2)";
    // The second argument is 1 here and 0 in the output statements; it makes this an input
    // statement.
    format_write_begin(0, 1, sizeof format - 1, format);
    format_write_int16(5);
    format_write_end();
}

TEST(FormatWrite, InputStatementWritesNothing) {
    fake::FakeMachine machine;
    EXPECT_EQ(fake::run_program(input_statement), 0);
    // Not even a line end appears when the program exits.
    EXPECT_EQ(machine.output, "");
}

} // namespace
