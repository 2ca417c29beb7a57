// The run-time's state between calls: everything that lives for the whole
// run. Each part lies beside the subsystem that keeps it, reached through
// that subsystem's functions; this file names the parts and holds the one
// reset.
//
// Who may change what (the rest of the run-time only reads, through the
// accessors of the files named here):
//
//   segment, memory  run/memory_model.cpp alone: set_up_memory places the
//                    heap's first header and the stack limit, heap_allocate
//                    grows the heap, enter_runtime and leave_runtime push
//                    and pop frames, the stack check resets the stack.
//   run              run/run_state.cpp's setters: program_start (Running),
//                    program_exit (Ending), report_run_error (exit status).
//   divide vector    run/divide_vector.cpp: program_start takes the vector
//                    over, program_exit and the lack of memory put it back.
//   failure point    run/failure_point.cpp's setters, called by
//                    enter_runtime, leave_runtime, the stack check and the
//                    divide-fault handler.
//   files            run/file_record.cpp: open_console adds the records,
//                    program_exit closes them; the current file is set by
//                    console_init (none), each statement's opening,
//                    program_stop, and the record layer before it raises
//                    an input error.
//   console          records/open_console.cpp makes the ConsoleUnit's
//                    records and sets its names and ConsoleState; the
//                    record layer (console_input.cpp, console_output.cpp)
//                    changes the records' fields through console_output()
//                    and console_input() and the ConsoleState through
//                    set_console_state.
//   format           the output statement (format/format_write.cpp) opens
//                    it at each format_write_begin; the scanner moves
//                    through it.
//   list_read        the free-form READ: list_read_begin opens it,
//                    scan_item moves through it.
//
// reset_runtime_state is the one reset: program_start calls it first, so
// every run, also the second in one process, starts from what a fresh load
// holds. Statements open their own parts (format, list_read) and leave the
// rest alone.
//
// A field added to a part is a field of the static data: list its DOS
// width in run/static_data.h's state_fields (which says what is left out),
// whose sum places the stack; the build stops, naming the sum, when it no
// longer matches the recorded figure.
#pragma once

// Every part back to what a fresh load holds.
void reset_runtime_state();
