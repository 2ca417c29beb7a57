// Interrupt vector 0 through the real host layer: a handler the program
// installs is entered. (How the fault ends a program without one differs
// by platform: posix/divide_fault_test.cpp, windows/divide_fault_test.cpp.)
#include "tests/support/run_process.h"

#include <gtest/gtest.h>

namespace {

using e2e::exited_with;
using e2e::program;
using e2e::run;

TEST(HostConsoleDivide, TheHandlerIsEnteredWithTheProgramsFirstCodeParagraph) {
    const auto f = run(program("divide_probe"), {"handler"}, "");
    // A normal exit with status 7, not a signal, shows that the handler took over the fault.
    EXPECT_TRUE(exited_with(f, 7)) << f.exit_status << "/" << f.signal;
    EXPECT_EQ(f.out, "initial null\r\ninstalled\r\nCS=1010 IP=0000\r\n");
}

} // namespace
