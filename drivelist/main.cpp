#include "console/startup.h"
#include "drivelist/drive_lister.h"

int main() {
    program_start(drivelist_entry);
}
