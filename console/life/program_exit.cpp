/*
 * Ends the process in a fixed order: phase set, files closed, divide vector restored, then
 * termination with the stored exit status.
 */
#include "console/errors/run_error.h"
#include "console/life/divide_vector.h"
#include "console/life/run_state.h"
#include "console/records/file_record.h"
#include "dos/dos.h"

void program_exit() {
    set_run_phase(RunPhase::Ending);
    close_open_files();
    put_back_divide_vector();
    dos::terminate(exit_status());
}
