// The main flow of timedate: the bare time line, THE TIME IS line, the date
// line and the stop message.
#pragma once

// Entry routine called by program_start: console_init, then the main routine.
void timedate_entry();
// The main routine; ends the program through its END statement.
void timedate_main();
