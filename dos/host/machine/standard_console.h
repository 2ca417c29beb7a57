// The platform's pieces of the host machine, each made once by its folder
// under machine/: the session of the console the program reads and writes,
// and the handlers that note the ending signals (on Windows the console's
// control events) and keep that console's modes safe.
#pragma once

#include "dos/host/terminal/console_modes.h"

#include <cstdint>

namespace dos::host {

// The C run-time's descriptors of the standard streams, the same on every
// platform.
inline constexpr int standard_input = 0;
inline constexpr int standard_output = 1;

// The session of standard input and output; changes nothing yet.
ConsoleModes& standard_console_modes();

// The handlers of the signals (or control events), for the session that
// standard_console_modes gives: installed once, before the console is
// first taken.
void install_host_handlers();

// The first "$" from text on; one is there.
const uint8_t* find_dollar(const uint8_t* text);

} // namespace dos::host
