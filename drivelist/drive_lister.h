// The main loop of drivelist: prompt, read a drive number, list the drive.
#pragma once

#include <cstdint>

extern int16_t IDRIVE;

// Entry routine called by program_start: console_init, then the main loop.
void drivelist_entry();
// The main loop; it never returns (bad or ended input ends the program).
[[noreturn]] void drivelist_main();
