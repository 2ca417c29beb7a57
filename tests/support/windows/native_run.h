// Runs a Linux program (mkfs.fat, mtools, faketime...) from a test that runs
// under wine. Wine starts it, but gives back neither its exit status nor
// its standard streams (the child gets wine's own), so it runs under
// /bin/bash, which reads its input from a file, writes its output and errors
// to files and its status to a last one, which the harness waits for.
#pragma once

#include <string>
#include <vector>

namespace e2e {

struct NativeResult {
    std::string out;
    std::string err;
    int status = -1; // the shell's $?: 128 + the signal for one ended by a signal
    bool timed_out = false;
};

// words run in directory cwd (a Linux or Z: path; empty: inherit), input on
// standard input; killed after ms. Words that start with a Z: path are
// handed over as Linux paths.
NativeResult run_native(const std::vector<std::string>& words, const std::string& cwd,
                        const std::string& input, int ms);

// The output of a short shell command (run_native's, trimmed of its last
// newline): for the facts only Linux knows, such as its PATH.
std::string native_output(const std::string& shell_command);

} // namespace e2e
