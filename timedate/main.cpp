#include "console/life/startup.h"
#include "dos/host/machine/host_machine.h"
#include "timedate/clock_display.h"

int main() {
    dos::host::install_host_machine();
    program_start(timedate_entry);
}
