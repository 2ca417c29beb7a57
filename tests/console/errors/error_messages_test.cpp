/*
 * Checks the number fields and the message texts of run-time errors. Two helpers copy a field or
 * message into a std::string by its stored length, so the comparisons cover blanks too. The tests
 * build errors from a file status, without a file and from a system error, then compare text,
 * status and number.
 */
#include "console/errors/error_messages.h"
#include "console/errors/number_fields.h"
#include "console/errors/status_words.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

std::string text(const NumberField& field) {
    return {field.data(), field.size()};
}

std::string message(const RunError& error) {
    return {error.message, error.length};
}

TEST(NumberFields, DecimalAndHexadecimal) {
    struct Case {
        uint16_t value;
        const char* decimal;
        const char* hex;
    };
    // Both fields are five characters wide: the decimal one is right-justified, the hexadecimal
    // one is a blank and four upper-case digits. 1274 = 4 * 256 + 250, hence 04FA.
    const std::vector<Case> cases = {
        {0, "    0", " 0000"},     {1, "    1", " 0001"},     {14, "   14", " 000E"},
        {17, "   17", " 0011"},    {1274, " 1274", " 04FA"},  {2052, " 2052", " 0804"},
        {43981, "43981", " ABCD"}, {65535, "65535", " FFFF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text(decimal_field(c.value)), c.decimal) << c.value;
        EXPECT_EQ(text(hex_field(c.value)), c.hex) << c.value;
    }
}

TEST(ErrorMessages, FileErrorsTakeTheirStatusWord) {
    struct Case {
        uint8_t status;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {1, "Hard data error in file USER"},      {3, "Operation error in file USER"},
        {9, "Unknown device error in file USER"}, {14, "Data format error in file USER"},
        {15, "Line too long error in file USER"}, {17, "List directed error in file USER"},
    };
    for (const Case& c : cases) {
        const RunError error = file_error(1274, c.status, "USER");
        EXPECT_EQ(message(error), c.expected);
        EXPECT_EQ(error.status, c.status);
        EXPECT_EQ(error.number, 1274);
    }
    // Entry 0 holds the text between status word and file name, which leaves entries 1 to 17 for
    // the words.
    EXPECT_EQ(StatusWords.size(), 18u);
    EXPECT_EQ(StatusWords[0], " error in file ");
}

TEST(ErrorMessages, ALongNameIsCutAtTheMessageRoom) {
    const std::string name(90, 'N');
    const RunError error = file_error(1274, 14, name);
    EXPECT_EQ(error.length, run_error_message_room);
    // "Data format error in file " takes 26 of the 78 characters, so 52 of the 90 N's fit and 38
    // are dropped.
    EXPECT_EQ(message(error), "Data format error in file " + std::string(78 - 26, 'N'));
}

TEST(ErrorMessages, NoFileAndSystemErrors) {
    const RunError no_file = no_file_error(1268);
    EXPECT_EQ(message(no_file), "Operation error in runtime");
    EXPECT_EQ(no_file.status, 0);
    EXPECT_EQ(no_file.number, 1268);

    const RunError stack = system_error(SystemError::stack_overflow);
    // The trailing blank is part of the message and counts in its length.
    EXPECT_EQ(message(stack), "stack overflow ");
    EXPECT_EQ(stack.number, 2000);
    EXPECT_EQ(stack.status, 0);

    const RunError divide = system_error(SystemError::signed_divide_by_zero);
    EXPECT_EQ(message(divide), "signed divide by zero ");
    EXPECT_EQ(divide.number, 2052);
}

} // namespace
