#include "dos/host/machine/program_end.h"

#include "dos/host/machine/host_signals.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>

namespace dos::host {

namespace {

// How long a program ending by a signal waits for its reader to take the
// output still buffered.
constexpr int ending_flush_ms = 1000;

} // namespace

void ProgramEnd::act_on_pending_signal() {
    const int signo = pending_signal();
    if (signo != 0) {
        end_by(signo);
    }
}

void ProgramEnd::end_by(int signo) {
    if (signo == SIGINT) {
        // What is already buffered goes first; then there is room.
        output_.flush_for(ending_flush_ms);
        output_.put(std::string_view("^C\r\n"));
    }
    end_quietly_by(signo);
}

// A reader that has stopped taking the output must not keep a program that
// is being ended by a signal alive, nor turn its end into another.
void ProgramEnd::end_quietly_by(int signo) {
    output_.flush_for(ending_flush_ms);
    terminal_.restore();
    end_by_signal(signo);
}

void ProgramEnd::end_by_write_error(int error) {
    terminal_.restore();
    if (error == EPIPE) {
        end_by_signal(SIGPIPE);
    }
    std::string message = program_invocation_short_name;
    message += ": write error: ";
    message += std::strerror(error);
    message += '\n';
    [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, message.data(), message.size());
    ::_exit(1);
}

void ProgramEnd::exit(uint8_t status) {
    finish();
    std::exit(status);
}

void ProgramEnd::finish() {
    output_.flush();
    terminal_.restore();
}

WriteHooks ProgramEnd::write_hooks(ProgramEnd* end) {
    return WriteHooks{
        end,
        [](void* self) { static_cast<ProgramEnd*>(self)->act_on_pending_signal(); },
        [](void* self, int error) { static_cast<ProgramEnd*>(self)->end_by_write_error(error); },
    };
}

// The output written so far goes out and the terminal gets its modes back
// before SIGFPE ends the process.
void ProgramEnd::end_by_fault(void* self, int signo) {
    static_cast<ProgramEnd*>(self)->end_quietly_by(signo);
}

} // namespace dos::host
