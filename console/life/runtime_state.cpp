/*
 * Brings the run-time back to its starting state by calling each subsystem's reset and overwriting
 * the two statement states.
 */
#include "console/life/runtime_state.h"

#include "console/format/format_state.h"
#include "console/list_read/list_read_state.h"
#include "console/records/console_records.h"
#include "console/run/divide_vector.h"
#include "console/run/failure_point.h"
#include "console/run/file_record.h"
#include "console/run/memory_model.h"
#include "console/run/run_state.h"

void reset_runtime_state() {
    memory::reset_memory();
    reset_run_state();
    reset_saved_vector();
    clear_failure_point();
    reset_open_files();
    reset_console_unit();
    // All zeros, not an opened format: format_write_begin must still run before any item.
    format_state() = FormatState{};
    list_read_state() = ListReadState{};
}
