#include "dos/host/machine/standard_console.h"

#include "dos/host/process/posix/host_signals.h"
#include "dos/host/terminal/posix/terminal_session.h"

#include <cstring>

namespace dos::host {

namespace {

TerminalSession& session() {
    static TerminalSession terminal(standard_input, standard_output);
    return terminal;
}

} // namespace

ConsoleModes& standard_console_modes() {
    return session();
}

void install_host_handlers() {
    // A closed pipe shows as EPIPE too, since SIGPIPE is only noted, so
    // that the terminal is put back before the process ends by SIGPIPE.
    install_signal_handlers();
    if (session().has_terminal()) {
        install_terminal_signal_handlers(session());
    }
}

const uint8_t* find_dollar(const uint8_t* text) {
    return static_cast<const uint8_t*>(::rawmemchr(text, '$'));
}

} // namespace dos::host
