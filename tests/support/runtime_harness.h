// Runs whole programs over the run-time against the test double.
#pragma once

#include "console/life/startup.h"

#include <string>

namespace fake {

// Starts a program through program_start whose entry routine calls
// console_init and then main_routine. Returns the exit status the program
// ends with through 4Ch, or -1 if it somehow returns. A FakeMachine must be
// in force; its output holds the bytes written.
int run_program(void (*main_routine)());

// The same with the program's own entry routine (which calls console_init
// itself, or not).
int run_entry(EntryRoutine entry);

// Puts text into the console record being built, and ends it as a record.
void put(const std::string& text);
void record(const std::string& text);

// Bytes as a string, for byte-exact comparisons of output.
std::string bytes(std::initializer_list<int> values);

} // namespace fake
