#include "dos/host/process/program_end.h"

#include "dos/host/process/pending_signal.h"
#include "dos/host/process/stderr_line.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace dos::host {

namespace {

// How long a program ending by a signal waits for its reader to take the
// output still buffered.
constexpr int ending_flush_ms = 1000;

long long monotonic_ms() {
    using std::chrono::milliseconds;
    using std::chrono::steady_clock;
    return std::chrono::duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

void ProgramEnd::act_on_pending_signal() {
    const int signo = pending_signal();
    if (signo != 0) {
        end_by(signo);
    }
}

void ProgramEnd::end_by(int signo) {
    const long long deadline = monotonic_ms() + ending_flush_ms;
    if (signo == SIGINT) {
        // What is already buffered goes first; then there is room.
        console_.flush_for(ending_flush_ms);
        console_.put(std::string_view("^C\r\n"));
    }
    end_within(signo, deadline);
}

void ProgramEnd::end_quietly_by(int signo) {
    end_within(signo, monotonic_ms() + ending_flush_ms);
}

// A reader that has stopped taking the output must not keep a program that
// is being ended by a signal alive, nor turn its end into another: the
// whole end waits for it until deadline at most.
void ProgramEnd::end_within(int signo, long long deadline) {
    const long long left = deadline - monotonic_ms();
    console_.flush_for(left > 0 ? static_cast<int>(left) : 0);
    console_.release_terminal();
    end_by_signal(signo);
}

void ProgramEnd::end_by_write_error(int error) {
    // A terminal that hangs up fails the write and sends SIGHUP: the end is
    // the signal's.
    if (pending_signal() != 0) {
        end_within(pending_signal(), monotonic_ms());
    }
    console_.release_terminal();
    if (error == EPIPE) {
        end_by_closed_pipe();
    }
    report_to_stderr(std::string("write error: ") + std::strerror(error));
    std::_Exit(1);
}

void ProgramEnd::exit(uint8_t status) {
    finish();
    std::exit(status);
}

void ProgramEnd::finish() {
    console_.flush();
    console_.release_terminal();
}

// The output written so far goes out and the terminal gets its modes back
// before SIGFPE ends the process.
void ProgramEnd::end_by_fault(void* self, int signo) {
    static_cast<ProgramEnd*>(self)->end_quietly_by(signo);
}

} // namespace dos::host
