// 02h and 09h through the real host layer: call order and when bytes reach
// the OS. (How the program ends when they cannot: posix/output_test.cpp,
// windows/output_end_test.cpp.)
#include "tests/support/run_process.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using e2e::exited_with;
using e2e::Process;
using e2e::ProcessResult;
using e2e::program;
using e2e::run;

TEST(HostConsoleOutput, BytesInCallOrderAndTextUpToTheDollar) {
    const auto f = run(program("write_probe"), {"order"}, "");
    ASSERT_TRUE(exited_with(f, 0));
    EXPECT_EQ(f.out, "ABCD");
    EXPECT_EQ(f.err, "");
}

TEST(HostConsoleOutput, BytesGoOutWhenTheBufferHolds64KiB) {
    const std::size_t full = 64 * 1024;
    Process p(program("write_probe"), {"hold", std::to_string(full + 100)});
    // The probe waits for its input to end: by then exactly one full buffer
    // has gone out, and nothing more.
    EXPECT_EQ(p.read_out(full, 5000).size(), full);
    EXPECT_EQ(p.read_out(full + 1, 300).size(), full);
    const ProcessResult f = p.finish("");
    ASSERT_TRUE(exited_with(f, 0));
    EXPECT_EQ(f.out, std::string(full + 100, 'x'));
}

} // namespace
