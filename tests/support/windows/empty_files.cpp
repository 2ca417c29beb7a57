/*
 * Creates or empties all the named files in one bash run; the names are passed as arguments, so no
 * character in them is taken as shell syntax.
 */
#include "tests/support/empty_files.h"

#include "tests/support/windows/native_run.h"

#include <gtest/gtest.h>

namespace e2e {

void write_empty_files(const std::string& dir, const std::vector<std::string>& names) {
    std::vector<std::string> words = {"/bin/bash", "-c", R"(for n in "$@"; do : >"$n"; done)",
                                      "bash"};
    words.insert(words.end(), names.begin(), names.end());
    const NativeResult made = run_native(words, dir, "", 120000);
    EXPECT_EQ(made.status, 0) << dir << ": " << made.err;
}

} // namespace e2e
