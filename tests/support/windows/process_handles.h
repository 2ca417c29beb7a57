// What a Process holds of its program on Windows: the process, the pipe to
// its standard input and the reads of its output that threads of the
// harness take (pipes on Windows cannot be polled); or, for a Linux tool run
// through wine, the words it runs with (tests/support/windows/native_run.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace e2e {

using ProcessId = unsigned long;
// A console's input mode.
using TerminalModes = unsigned long;

struct PipeReads; // run_process.cpp

struct ProcessHandles {
    ProcessId pid = 0;
    void* process = nullptr; // the process's handle
    void* in = nullptr;      // the pipe to standard input
    std::shared_ptr<PipeReads> reads;
    std::size_t taken = 0; // of the output read, how much result_.out holds
    // A Linux tool: its words, run by finish.
    std::vector<std::string> native;
    TerminalModes before = 0;
};

} // namespace e2e
