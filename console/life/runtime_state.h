// The run-time's state between calls: everything that lives for the whole
// run, in one object with one reset.
//
// Who may change what (the rest of the run-time only reads, through the
// accessors of the files named here):
//
//   segment, memory  memory_model.cpp alone: set_up_memory places the heap's
//                    first header and the stack limit, heap_allocate grows
//                    the heap, enter_runtime and leave_runtime push and pop
//                    frames, the stack check resets the stack.
//   run              run_state.cpp's setters: program_start (Running),
//                    program_exit (Ending), report_run_error (exit status).
//   divide_vector    divide_vector.cpp: program_start takes the vector
//                    over, program_exit and the lack of memory put it back.
//   failure_point    failure_point.cpp's setters, called by enter_runtime,
//                    leave_runtime, the stack check and the divide-fault
//                    handler.
//   files            file_record.cpp: open_console adds the records,
//                    program_exit closes them; the current file is set by
//                    console_init (none), each statement's opening,
//                    program_stop, and the record layer before it raises
//                    an input error.
//   console          open_console.cpp makes the ConsoleUnit's records and
//                    sets its names and ConsoleState; the record layer
//                    (console_input.cpp, console_output.cpp) changes the
//                    records' fields through console_output() and
//                    console_input() and the ConsoleState through
//                    set_console_state.
//   format           the output statement (format_write.cpp) opens it at
//                    each format_write_begin; the scanner moves through it.
//   list_read        the free-form READ: list_read_begin opens it,
//                    scan_item moves through it.
//
// reset_runtime_state is the one reset: program_start calls it first, so
// every run, also the second in one process, starts from what a fresh load
// holds. Statements open their own parts (format, list_read) and leave the
// rest alone.
//
// A field added here is a field of the static data: list its DOS width in
// static_data.h's state_fields (which says what is left out), whose sum
// places the stack; the build stops, naming the sum, when it no longer
// matches the recorded figure.
#pragma once

#include "console/errors/run_error.h"
#include "console/format/format_state.h"
#include "console/life/divide_vector.h"
#include "console/life/memory_model.h"
#include "console/life/run_state.h"
#include "console/list_read/list_read_state.h"
#include "console/records/console_records.h"
#include "console/records/file_record.h"

struct RuntimeState {
    memory::Segment segment;
    memory::MemoryState memory;
    RunState run;
    SavedVector divide_vector;
    FailurePoint failure_point; // stack_pointer 0: none recorded
    OpenFiles files;
    ConsoleUnit console;
    FormatState format;
    ListReadState list_read;
};

RuntimeState& runtime_state();

// Everything back to what a fresh load holds.
void reset_runtime_state();
