// Interrupt vector 0 through the real host layer.
#include "host_console_process.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

using host_console::exited_with;
using host_console::killed_by;
using host_console::program;
using host_console::run;

// The probe must end by itself with status 7, so a death by SIGFPE fails here even when the text
// is right.
TEST(HostConsoleDivide, TheHandlerIsEnteredWithTheProgramsFirstCodeParagraph) {
    const auto f = run(program("divide_probe"), {"handler"}, "");
    EXPECT_TRUE(exited_with(f, 7)) << f.status;
    EXPECT_EQ(f.out, "initial null\r\ninstalled\r\nCS=1010 IP=0000\r\n");
}

TEST(HostConsoleDivide, WithNullptrBackTheFaultEndsTheProcessAfterTheOutput) {
    const auto f = run(program("divide_probe"), {"default"}, "");
    // Both lines must have reached the pipe although the process dies by a signal instead of a
    // normal exit.
    EXPECT_TRUE(killed_by(f, SIGFPE)) << f.status;
    EXPECT_EQ(f.out, "initial null\r\ninstalled\r\n");
}

} // namespace
