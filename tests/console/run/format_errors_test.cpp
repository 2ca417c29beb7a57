/*
 * Feeds faulty formats to the formatted write routines and checks the error code, the routine that
 * reports it, and what had been laid out by then. Each row is copied into a file variable, and the
 * program body replays it as one statement: begin, one call for each item, end. The opening checks
 * how the format starts; the fields are worked through as items arrive, and the rest at the end.
 * The routine named in the report therefore shows how far the statement got before the fault.
 */
#include "console/format/format_write.h"
#include "console/records/console_records.h"
#include "console/records/console_unit.h"
#include "tests/support/fake_machine.h"
#include "tests/support/runtime_harness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

enum class Kind { Int16, Int32, Chars };

struct Item {
    Kind kind;
    // Narrowed to 16 bits for Int16 and ignored for Chars, which passes the fixed XY.
    int32_t value;
};

// A statement that fails: its format (in a heap block of exactly its size),
// the direction, and its items; character items are "XY".
struct Faulty {
    std::string format;
    // 0 in the output statements and 1 in the input statements of the last test.
    uint16_t direction;
    std::vector<Item> items;
};

// Carries the row into the program body, which takes no arguments; it must be set before each run.
Faulty running;

void run_faulty() {
    const std::vector<uint8_t> text(running.format.begin(), running.format.end());
    // A format ending in a carriage return is passed with length 32767, far more than its block
    // holds, so the scanner has to stop at the return itself. Other formats pass their true
    // length. The test for empty comes first because back() on an empty string is undefined.
    const uint16_t length =
        static_cast<uint16_t>(!running.format.empty() && running.format.back() == '\r'
                                  ? 32767
                                  : static_cast<int>(running.format.size()));
    format_write_begin(0, running.direction, length, text.data());
    const uint8_t xy[] = {'X', 'Y'};
    for (const Item& item : running.items) {
        switch (item.kind) {
        case Kind::Int16:
            format_write_int16(static_cast<int16_t>(item.value));
            break;
        case Kind::Int32:
            format_write_int32(item.value);
            break;
        case Kind::Chars:
            format_write_chars(2, xy);
            break;
        }
    }
    // Works through what is left of the format after the last item. A fault there is reported from
    // this call, as with "0:)" and no items, while "0I2)" with an item fails in the item's call.
    format_write_end();
}

// The report's last line for an error inside each entry point.
const std::string in_begin = "PC = 1010: 0200; SS = 1111, FP = FE2A, SP = FE1E\r\n";
const std::string in_int16 = "PC = 1010: 0280; SS = 1111, FP = FE2A, SP = FE1A\r\n";
const std::string in_int32 = "PC = 1010: 02A0; SS = 1111, FP = FE2A, SP = FE1A\r\n";
const std::string in_chars = "PC = 1010: 02C0; SS = 1111, FP = FE2A, SP = FE1C\r\n";
const std::string in_end = "PC = 1010: 0300; SS = 1111, FP = FE2A, SP = FE20\r\n";

// The status is printed in hexadecimal, so 000E is 14. The leading line end closes the line on
// which "OK" was written.
std::string report(const std::string& code, const std::string& point) {
    return "\r\n? Error: Data format error in file USER\r\n  Error Code " + code +
           ", Status  000E\r\n" + point;
}

// Every faulty format below lays out a first record " OK", ended by "/",
// and the two bytes CD of a second one before the scanner meets the fault.
const std::string laid_out = "(1X,'OK',/,'CD',";

struct Row {
    std::string code;
    Faulty statement;
    std::string point;
    // A row gives its own text when the fault comes after more has been laid out, as "CDE" does
    // when the literal 'E' precedes it.
    std::string unwritten = "CD"; // the second record when the fault is met
};

const Item int16_item{Kind::Int16, 7};
const Item chars_item{Kind::Chars, 0};

// In the row with a carriage return, I2 lays out 7 as " 7", giving "CD 7", and the end of the
// statement then meets the return and reports 1205. The INT32_MIN row has width to spare, since
// -2147483648 takes 11 of its 12 columns, so its code comes from the value and not from the width.
// A number that finds no field to take it gives 1241, and characters give 1246.
const std::vector<Row> rows = {
    {"1200", {laid_out + "'E'", 0, {}}, in_end, "CDE"},
    {"1200", {laid_out + "I2", 0, {}}, in_end},
    {"1204", {laid_out + "BQ)", 0, {}}, in_end},
    {"1205", {laid_out + "Q)", 0, {}}, in_end},
    {"1205", {laid_out + "\t)", 0, {}}, in_end},
    {"1205", {laid_out + "I2\r", 0, {int16_item}}, in_end, "CD 7"},
    {"1206", {laid_out + "0I2)", 0, {int16_item}}, in_int16},
    {"1206", {laid_out + "0:)", 0, {}}, in_end},
    {"1207", {laid_out + "I)", 0, {int16_item}}, in_int16},
    {"1207", {laid_out + "L,)", 0, {int16_item}}, in_int16},
    {"1208", {laid_out + "I0)", 0, {int16_item}}, in_int16},
    {"1208", {laid_out + "F0.1)", 0, {int16_item}}, in_int16},
    {"1209", {laid_out + "F5)", 0, {int16_item}}, in_int16},
    {"1210", {laid_out + "I2.)", 0, {int16_item}}, in_int16},
    {"1210", {laid_out + "D5.)", 0, {int16_item}}, in_int16},
    {"1211", {laid_out + "E9.2E)", 0, {int16_item}}, in_int16},
    {"1212", {laid_out + "G9.2E0)", 0, {int16_item}}, in_int16},
    {"1213", {laid_out + "A0)", 0, {chars_item}}, in_chars},
    {"1215", {laid_out + "HAB)", 0, {}}, in_end},
    {"1217", {laid_out + "P)", 0, {}}, in_end},
    {"1218", {laid_out + "2+3P)", 0, {}}, in_end},
    {"1219", {laid_out + "-P)", 0, {}}, in_end},
    {"1220", {laid_out + "+3I2)", 0, {}}, in_end},
    {"1221", {laid_out + "((((((((I2)))))))))", 0, {int16_item}}, in_int16},
    {"1222", {laid_out + "2)", 0, {}}, in_end},
    {"1223", {laid_out + "2,)", 0, {}}, in_end},
    {"1224", {laid_out + ".)", 0, {}}, in_end},
    {"1224", {laid_out + "2.)", 0, {}}, in_end},
    {"1226", {laid_out + "2'E')", 0, {}}, in_end},
    {"1227", {laid_out + "2/)", 0, {}}, in_end},
    {"1228", {laid_out + "2\\)", 0, {}}, in_end},
    {"1228", {laid_out + "2$)", 0, {}}, in_end},
    {"1241", {laid_out + "'E')", 0, {int16_item}}, in_int16, "CDE"},
    {"1241", {laid_out + "\\)", 0, {int16_item}}, in_int16},
    {"1241", {laid_out + "F5.2)", 0, {int16_item}}, in_int16},
    {"1241", {laid_out + "L2)", 0, {{Kind::Int32, 7}}}, in_int32},
    {"1241", {laid_out + "16R,I4)", 0, {int16_item}}, in_int16},
    {"1246", {laid_out + "I2)", 0, {chars_item}}, in_chars},
    {"1246", {laid_out + ")", 0, {chars_item}}, in_chars},
    {"1246", {laid_out + "E9.2)", 0, {chars_item}}, in_chars},
    {"1248", {laid_out + "2T5)", 0, {}}, in_end},
    {"1249", {laid_out + "TL)", 0, {}}, in_end},
    {"1249", {laid_out + "TR,)", 0, {}}, in_end},
    {"1250", {laid_out + "TQ5)", 0, {}}, in_end},
    {"1275", {laid_out + "I12)", 0, {{Kind::Int32, INT32_MIN}}}, in_int32},
    {"1291", {laid_out + "2SP)", 0, {}}, in_end},
};

TEST(FormatErrors, EachCodeAfterTheFieldsBeforeIt) {
    for (const Row& row : rows) {
        // A new machine for each row keeps one row's output out of the next comparison.
        fake::FakeMachine machine;
        running = row.statement;
        EXPECT_EQ(fake::run_program(run_faulty), 1) << row.statement.format;
        // The first record went out; the second, not written, holds CD.
        EXPECT_EQ(machine.output, "OK" + report(row.code, row.point)) << row.statement.format;
        // The record buffer can still be read after the program has ended. Its first furthest
        // bytes are the second record, which must not have reached the console.
        const ConsoleOutput& out = console_output();
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.RecordBuffer), out.furthest),
                  row.unwritten)
            << row.statement.format;
        // The file record keeps the code as a number, while the row holds it as the text the
        // report prints.
        EXPECT_EQ(console_output_file().error_number, std::stoi(row.code)) << row.statement.format;
    }
}

// Faults met before any field: at the opening, and in input statements,
// which lay nothing out.
TEST(FormatErrors, OpeningAndInputRefusals) {
    // A format of blanks counts as empty and gives 1200, while a tab before the parenthesis gives
    // 1232, as a missing parenthesis does. In the two input rows the item is taken first and the
    // literal behind it is refused at the end of the statement.
    const std::vector<Row> cases = {
        {"1232", {"I2)", 0, {}}, in_begin},
        {"1232", {" \t(I2)", 0, {}}, in_begin},
        {"1200", {"", 0, {}}, in_begin},
        {"1200", {"  ", 0, {}}, in_begin},
        {"1214", {"(I2,2HAB)", 1, {int16_item}}, in_end},
        {"1225", {"(I2,'AB')", 1, {int16_item}}, in_end},
    };
    for (const Row& row : cases) {
        fake::FakeMachine machine;
        running = row.statement;
        EXPECT_EQ(fake::run_program(run_faulty), 1) << row.statement.format;
        EXPECT_EQ(machine.output, report(row.code, row.point)) << row.statement.format;
    }
}

} // namespace
