#include "tests/support/run_process.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string program = std::string(TEST_PROGRAMS_DIR) + "/divide_by_zero";

e2e::ProcessResult run_divide() {
    e2e::ProcessOptions options;
    options.env = {{"ASAN_OPTIONS", "verify_asan_link_order=0"}};
    return e2e::run_process(program, options);
}

// The record's line end is still pending when the fault comes: the report
// starts with its own CR LF, and the closing of the console adds the
// pending one. The failure point is the fault's code position and the
// program's frame and stack pointers in the modelled data segment.
const std::string expected = "DIVIDING\r\n"
                             "? Error: signed divide by zero \r\n"
                             "  Error Code 2052\r\n"
                             "PC = 1010: 0000; SS = 1111, FP = FE3A, SP = FE30\r\n"
                             "\r\n";

TEST(RuntimeDivide, ARealDivisionByZeroIsReported) {
    const auto result = run_divide();
    ASSERT_FALSE(result.timed_out);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.out, expected);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exit_status, 1);
}

TEST(RuntimeDivide, TheReportIsTheSameEveryRun) {
    const auto first = run_divide();
    const auto second = run_divide();
    EXPECT_EQ(first.out, second.out);
    EXPECT_EQ(first.exit_status, second.exit_status);
}

} // namespace
