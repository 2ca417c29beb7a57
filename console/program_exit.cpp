/*
 * Ends the program; files and the divide vector are settled before dos::terminate gives up
 * control.
 */
#include "console/divide_vector.h"
#include "console/file_record.h"
#include "console/run_error.h"
#include "console/run_state.h"
#include "dos/dos.h"

void program_exit() {
    set_run_phase(RunPhase::Ending);
    close_open_files();
    put_back_divide_vector();
    dos::terminate(exit_status());
}
