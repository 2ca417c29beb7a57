#include "dos/host/machine/standard_console.h"

#include "dos/host/process/pending_signal.h"
#include "dos/host/process/windows/console_signals.h"
#include "dos/host/terminal/windows/console_session.h"

#include <fcntl.h>
#include <initializer_list>
#include <io.h>

namespace dos::host {

namespace {

ConsoleSession& session() {
    static ConsoleSession console;
    return console;
}

} // namespace

ConsoleModes& standard_console_modes() {
    return session();
}

void install_host_handlers() {
    // The standard streams carry the program's bytes as they are: no CR
    // before an LF, no end at 1Ah.
    for (const int fd : {0, 1, 2}) {
        _setmode(fd, _O_BINARY);
    }
    install_signal_handlers();
    set_console_restorer([] { session().release(); });
}

const uint8_t* find_dollar(const uint8_t* text) {
    while (*text != '$') {
        ++text;
    }
    return text;
}

} // namespace dos::host
