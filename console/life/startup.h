// Start-up and termination of a program.
#pragma once

#include "dos/dos.h"

#include <cstdint>

using EntryRoutine = void (*)();

// The program's entry point: prepares memory, installs the divide-fault
// handler, calls entry and ends through program_exit if it returns.
[[noreturn]] void program_start(EntryRoutine entry);

void console_init();

// END, STOP and PAUSE. Returns only for PAUSE (stop flag clear).
void program_stop(uint16_t stop_flag, uint16_t text_flag, uint16_t length, const uint8_t* text);
