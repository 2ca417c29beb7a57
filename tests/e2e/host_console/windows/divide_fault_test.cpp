// Interrupt vector 0 through the real host layer on Windows: with no
// handler of the program's, the divide fault (which the C run-time gives as
// SIGFPE) ends the process after the output written before it, with the
// status 128 + SIGFPE, as a program a signal ends is told on Windows.
#include "tests/support/run_process.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

using e2e::exited_with;
using e2e::program;
using e2e::run;

TEST(HostConsoleDivide, WithNullptrBackTheFaultEndsTheProcessAfterTheOutput) {
    const auto f = run(program("divide_probe"), {"default"}, "");
    EXPECT_TRUE(exited_with(f, 128 + SIGFPE)) << f.exit_status;
    EXPECT_EQ(f.out, "initial null\r\ninstalled\r\n");
    EXPECT_EQ(f.err, "");
}

} // namespace
