// The ending signals as the shared parts of the host see them: a signal (on
// Windows a console control event, taken as SIGINT) is only noted where it
// comes, and acted on at the host's next service call or wait, where
// flushing the output and giving the console its modes back are safe. Each
// platform's folder gives the handlers.
#pragma once

#include <csignal>

namespace dos::host {

namespace detail {
// Set by the handlers; read through pending_signal().
extern volatile std::sig_atomic_t noted_signal;
// Set around a write that may block; read by the handlers.
extern volatile std::sig_atomic_t writing;
} // namespace detail

// Installs the handlers of the ending signals (without SA_RESTART, so a
// blocked read or write returns) and the write cutter. Once per process. A
// signal the parent told the process to ignore stays ignored.
void install_signal_handlers();

// The ending signal noted and not yet acted on, or 0. Every service call
// asks, so asking costs one load.
inline int pending_signal() {
    return detail::noted_signal;
}

// Whether the process has been continued (after a stop) since the last
// ask.
bool take_continued();

// Marks a write that may block while it lives. A signal noted meanwhile
// also starts a timer whose own signal (SIGURG, which nothing else uses)
// comes every 10 ms and cuts the write short, even when the noted signal
// came just before the write began and so could not interrupt it.
class BlockingWrite {
  public:
    BlockingWrite() : before_(detail::writing) { detail::writing = 1; }
    ~BlockingWrite() { detail::writing = before_; }
    BlockingWrite(const BlockingWrite&) = delete;
    BlockingWrite& operator=(const BlockingWrite&) = delete;

  private:
    std::sig_atomic_t before_;
};

// Ends the process by signo with its default action, as if it had never
// been handled. On Windows SIGINT ends it with STATUS_CONTROL_C_EXIT, as a
// console program ended by Ctrl-C or Ctrl-Break does, and SIGFPE (a divide
// fault with no handler on vector 0) with STATUS_INTEGER_DIVIDE_BY_ZERO.
[[noreturn]] void end_by_signal(int signo);

// Ends the process quietly after a write to a pipe whose reader has gone:
// by SIGPIPE where there is one, as Unix tools do.
[[noreturn]] void end_by_closed_pipe();

} // namespace dos::host
