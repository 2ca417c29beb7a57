// The command line of a program: --help and --version are answered before
// the console run-time starts; every other argument is ignored, as a DOS
// program ignores its command tail.
#pragma once

#include <string_view>

struct ProgramText {
    std::string_view name;  // as in the version line, "drivelist"
    std::string_view usage; // the --help text, LF line ends
};

// When --help or --version comes among the arguments (before a "--"; the
// first of them counts), writes the usage or the version line to standard
// output and ends the program with status 0, or with status 1 and a message
// on standard error when the writing fails. Otherwise returns.
void answer_program_options(int argc, const char* const* argv, const ProgramText& program);
