#include "console/life/startup.h"
#include "dos/host/machine/host_machine.h"
#include "drivelist/drive_lister.h"

int main() {
    dos::host::install_host_machine();
    program_start(drivelist_entry);
}
