/*
 * Ends the program in a fixed order: the phase turns to Ending first, after which leave_runtime
 * pops no more frames.
 */
#include "console/run/program_exit.h"
#include "console/run/divide_vector.h"
#include "console/run/file_record.h"
#include "console/run/run_state.h"
#include "dos/dos.h"

void program_exit() {
    set_run_phase(RunPhase::Ending);
    close_open_files();
    put_back_divide_vector();
    dos::terminate(exit_status());
}
