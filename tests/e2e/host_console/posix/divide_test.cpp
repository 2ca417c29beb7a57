// Interrupt vector 0 through the real host layer.
#include "tests/support/run_process.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

using e2e::exited_with;
using e2e::killed_by;
using e2e::program;
using e2e::run;

// The third line and status 7 set this run apart from the "default" one, which prints only the
// first two lines and dies by the signal.
TEST(HostConsoleDivide, TheHandlerIsEnteredWithTheProgramsFirstCodeParagraph) {
    const auto f = run(program("divide_probe"), {"handler"}, "");
    EXPECT_TRUE(exited_with(f, 7)) << f.exit_status << "/" << f.signal;
    EXPECT_EQ(f.out, "initial null\r\ninstalled\r\nCS=1010 IP=0000\r\n");
}

// The text must arrive whole although a signal ends the process, and no CS line may follow it.
TEST(HostConsoleDivide, WithNullptrBackTheFaultEndsTheProcessAfterTheOutput) {
    const auto f = run(program("divide_probe"), {"default"}, "");
    EXPECT_TRUE(killed_by(f, SIGFPE)) << f.exit_status << "/" << f.signal;
    EXPECT_EQ(f.out, "initial null\r\ninstalled\r\n");
}

} // namespace
