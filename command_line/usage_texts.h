// The --help texts of the two programs.
#pragma once

#include "command_line/program_options.h"

extern const ProgramText drivelist_text;
extern const ProgramText timedate_text;
