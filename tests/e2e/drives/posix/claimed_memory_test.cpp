// Memory the host cannot get, under an address space that prlimit bounds
// (Linux's RLIMIT_AS, which has no counterpart that wine enforces), ends
// the program with the run-time's own memory report.
#include "tests/e2e/fat_tools.h"
#include "tests/support/target_emulator.h"

#include <string>

namespace {

using namespace fat_tools;

// Whether this build's programs run under AddressSanitizer, whose shadow
// memory no small address space holds.
constexpr bool under_address_sanitizer() {
#ifdef __SANITIZE_ADDRESS__
    return true;
#else
    return false;
#endif
}

// Whether the programs run here as they are, where an address-space bound
// is theirs alone.
bool runs_unwrapped() {
    return !e2e::under_emulator() && !under_address_sanitizer();
}

// Memory the host cannot get ends the program with the run-time's own
// report and status 1: here the listing's snapshot, under an address space
// of 32 MiB, which the program's start fits in and the snapshot's first
// reservation of 64 MiB does not.
TEST(ClaimedSizes, MemoryTheHostCannotGetEndsWithTheMemoryReport) {
    if (!runs_unwrapped()) {
        GTEST_SKIP() << "the emulator's or the sanitizer's own address space does not fit under "
                        "the bound";
    }
    e2e::require_tools({"prlimit"});
    if (HasFailure()) {
        return;
    }
    e2e::TempDir dir;
    dir.write_file("A.TXT");
    e2e::ProcessOptions options;
    options.input = "3\n";
    options.cwd = dir.path();
    options.unset = {"DOS_DRIVE_C", "DOS_CWD_C"};
    options.wrapper = {"prlimit", "--as=" + std::to_string(32 << 20), "--"};
    const e2e::ProcessResult run = e2e::run_process(DRIVELIST_PATH, options);
    EXPECT_EQ(run.out, prompt + "3\r\nNot Enough Memory");
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(e2e::exited_with(run, 1)) << run.signal;
}

} // namespace
