// The console's control events on Windows as the host's waits see them:
// Ctrl-C, Ctrl-Break and the console closing are noted as SIGINT (closing
// as SIGHUP), and an event is set that a wait for input waits on beside
// the console.
#pragma once

namespace dos::host {

// The event (a HANDLE) set when a control event is noted; reset by
// nobody: once noted, the program ends.
void* control_event();

// The user's console modes back, from the handler's thread, before the end
// of a close event that Windows will not wait for. Set by the console's
// session.
void set_console_restorer(void (*restore)());

// What the console's control handler does with an event (a CTRL_*_EVENT):
// Ctrl-C and Ctrl-Break are noted as SIGINT, the event set and a blocked
// read of the main thread cancelled (true: handled, the program ends by
// it); closing, logging off and shutting down put the user's modes back
// first (false: Windows then ends the process). Installed by
// install_signal_handlers.
bool take_console_control(unsigned long event);

} // namespace dos::host
