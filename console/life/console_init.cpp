#include "console/life/startup.h"
#include "console/records/console_unit.h"
#include "console/run/file_record.h"
#include "console/run/runtime_entry.h"

void console_init() {
    RuntimeScope scope{routines::console_init};
    // No statement is in progress and no file is current.
    set_current_file(nullptr);
    open_console();
}
