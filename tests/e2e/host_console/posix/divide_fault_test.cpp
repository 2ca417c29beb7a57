// Interrupt vector 0 through the real host layer on Linux: with no handler
// of the program's, the divide fault ends the process by SIGFPE after the
// output written before it.
#include "tests/support/run_process.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

using e2e::killed_by;
using e2e::program;
using e2e::run;

TEST(HostConsoleDivide, WithNullptrBackTheFaultEndsTheProcessAfterTheOutput) {
    const auto f = run(program("divide_probe"), {"default"}, "");
    EXPECT_TRUE(killed_by(f, SIGFPE)) << f.exit_status << "/" << f.signal;
    EXPECT_EQ(f.out, "initial null\r\ninstalled\r\n");
}

} // namespace
