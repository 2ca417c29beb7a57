#include "dos/host/terminal/windows/console_session.h"

#include <windows.h>

namespace dos::host {

namespace {

// Held modes as the console's calls take them.
bool console_modes(HANDLE handle, uint32_t& modes) {
    DWORD got = 0;
    if (GetConsoleMode(handle, &got) == 0) {
        return false;
    }
    modes = got;
    return true;
}

} // namespace

ConsoleSession::ConsoleSession() {
    input_.handle = GetStdHandle(STD_INPUT_HANDLE);
    output_.handle = GetStdHandle(STD_OUTPUT_HANDLE);
    input_.console = console_modes(input_.handle, input_.user);
    output_.console = console_modes(output_.handle, output_.user);
    // Ctrl-C and Ctrl-Break stay control events (processed input).
    input_.program = input_.user & ~static_cast<uint32_t>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT);
    // The DOS bytes are shown as characters, never read as escape
    // sequences; CR, LF, BS and BEL act as on DOS.
    output_.program = (output_.user & ~static_cast<uint32_t>(ENABLE_VIRTUAL_TERMINAL_PROCESSING)) |
                      ENABLE_PROCESSED_OUTPUT;
}

void ConsoleSession::take_one(Held& held) {
    if (held.console && !held.taken) {
        SetConsoleMode(held.handle, held.program);
        held.taken = true;
    }
}

void ConsoleSession::give_back(Held& held) {
    if (held.taken) {
        SetConsoleMode(held.handle, held.user);
        held.taken = false;
    }
}

bool ConsoleSession::take() {
    take_one(input_);
    take_one(output_);
    return input_.taken;
}

void ConsoleSession::release() {
    give_back(input_);
    give_back(output_);
}

} // namespace dos::host
