// 02h and 09h through the real host layer on Windows, when the bytes
// cannot reach the OS: a pipe whose reader has gone ends the program
// quietly with status 1 (Windows has no SIGPIPE).
#include "tests/support/run_process.h"

#include <gtest/gtest.h>

namespace {

using e2e::exited_with;
using e2e::program;
using e2e::run;
using e2e::Stdout;

TEST(HostConsoleOutput, AClosedPipeEndsQuietlyWithStatus1) {
    const auto f = run(program("write_probe"), {"forever"}, "", {}, Stdout::ClosedPipe);
    EXPECT_TRUE(exited_with(f, 1)) << f.exit_status;
    EXPECT_EQ(f.err, "");
}

} // namespace
