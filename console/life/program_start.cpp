#include "console/errors/error_numbers.h"
#include "console/errors/runtime_texts.h"
#include "console/life/runtime_state.h"
#include "console/life/startup.h"
#include "console/records/console_records.h"
#include "console/run/divide_vector.h"
#include "console/run/file_record.h"
#include "console/run/memory_model.h"
#include "console/run/program_exit.h"
#include "console/run/run_state.h"
#include "console/run/runtime_entry.h"
#include "dos/dos.h"

#include <new>

namespace {

[[noreturn]] void end_for_lack_of_memory() {
    dos::print_string(reinterpret_cast<const uint8_t*>(not_enough_memory_text.data()));
    put_back_divide_vector();
    dos::terminate(exit_code::failure);
}

} // namespace

void program_start(EntryRoutine entry) {
    // Every piece of run-time state goes back to what a fresh load holds, so
    // that a process can run programs one after another.
    reset_runtime_state();
    take_over_divide_vector();

    const auto layout = memory::plan_memory(dos::prefix());
    if (!layout) {
        end_for_lack_of_memory();
    }
    memory::set_up_memory(*layout);
    set_console_names(default_console_name);

    // program_start's own frame sits at the top of the stack; it is not a
    // routine the program calls, so it records no failure point.
    memory::push_frame(routines::program_start.code_offset, routines::program_start.frame_bytes);
    set_run_phase(RunPhase::Running);
    try {
        entry();
    } catch (const std::bad_alloc&) {
        // The host ran out of memory under a DOS call (a directory too
        // large to hold): the run-time's own report, as when the program
        // cannot be given its memory at the start.
        end_for_lack_of_memory();
    }
    program_exit();
}
