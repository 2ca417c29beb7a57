/*
 * Answers the program's options, then installs the host machine before the lister starts, since
 * listing goes through DOS calls.
 */
#include "command_line/usage_texts.h"
#include "console/life/startup.h"
#include "dos/host/machine/host_drives.h"
#include "dos/host/machine/host_machine.h"
#include "drivelist/drive_lister.h"

int main(int argc, char** argv) {
    answer_program_options(argc, argv, drivelist_text);
    dos::host::install_host_machine(&dos::host::environment_drives);
    program_start(drivelist_entry);
}
