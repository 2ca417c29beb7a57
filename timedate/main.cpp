/*
 * Handles the command-line options, installs the DOS host machine, then hands timedate_entry to
 * program_start.
 */
#include "command_line/usage_texts.h"
#include "console/life/startup.h"
#include "dos/host/machine/host_machine.h"
#include "timedate/clock_display.h"

int main(int argc, char** argv) {
    answer_program_options(argc, argv, timedate_text);
    dos::host::install_host_machine();
    program_start(timedate_entry);
}
