// Interrupt vector 0 through the real host layer on Windows: with no
// handler of the program's, the divide fault ends the process after the
// output written before it with STATUS_INTEGER_DIVIDE_BY_ZERO, as Windows
// ends a program whose divide faults.
#include "tests/support/run_process.h"

#include <gtest/gtest.h>

namespace {

using e2e::exited_with;
using e2e::program;
using e2e::run;

constexpr int integer_divide_by_zero = static_cast<int>(0xC0000094);

TEST(HostConsoleDivide, WithNullptrBackTheFaultEndsTheProcessAfterTheOutput) {
    const auto f = run(program("divide_probe"), {"default"}, "");
    EXPECT_TRUE(exited_with(f, integer_divide_by_zero)) << std::hex << f.exit_status;
    EXPECT_EQ(f.out, "initial null\r\ninstalled\r\n");
    EXPECT_EQ(f.err, "");
}

} // namespace
