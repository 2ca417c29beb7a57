// The refusals of format texts and of free-form input in one file: this
// compiles only while no name is defined by both of their headers.
#include "console/errors/error_numbers.h"
#include "console/errors/status_words.h"
#include "console/list_read/list_read_errors.h"
#include "console/run/format_errors.h"

#include <gtest/gtest.h>

namespace {

TEST(ErrorHeaders, FormatAndFreeFormErrorsShareTheirStatusWords) {
    EXPECT_EQ(StatusWords[file_status::data_format], "Data format");
    EXPECT_EQ(StatusWords[file_status::list_directed], "List directed");
    EXPECT_EQ(StatusWords[file_status::operation], "Operation");
    EXPECT_EQ(StatusWords[file_status::file_system], "File system");
    EXPECT_EQ(not_an_integer.status, file_status::data_format);
    EXPECT_EQ(out_of_range.status, file_status::data_format);
    EXPECT_EQ(bad_repeat_count.status, file_status::list_directed);
    EXPECT_EQ(not_an_integer.number, 1274);
    EXPECT_EQ(out_of_range.number, 1251);
    EXPECT_EQ(bad_repeat_count.number, 1283);
    EXPECT_EQ(format_error::beyond_text, 1200);
}

} // namespace
